// The GIF cache: entries whole or absent on disk, read back, downloaded and decoded before
// they are kept, shown on a display at 11 frames a second, and tapped to the store page.
#include "fixtures.h"

#include <clocale>

#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/host/host.h"
#include "startup/MyGifHandler.h"
#include "startup/UniGifImage.h"
#include "tools/content_tool/gif_write.h"

namespace rt::test {

namespace {
// Makes frames that can be told apart after a round trip through the disk. Frame i is filled with
// the byte 40 * i and has a delay of 0.1 * (i + 1): three frames hold 0, 40 and 80 with delays of
// 0.1, 0.2 and 0.3. The byte wraps from the eighth frame on (280 becomes 24), which matters only
// to a test that compares pixels.
std::vector<MyGifFrame> gifFrames(int n, int w = 4, int h = 2) {
    std::vector<MyGifFrame> out;
    for (int i = 0; i < n; ++i) {
        auto t = std::make_shared<Texture>();
        t->width = w, t->height = h;
        t->rgba.assign(size_t(w * h * 4), uint8_t(40 * i));
        out.push_back({t, 0.1f * float(i + 1)});
    }
    return out;
}

struct GifTest : StartupTest {
    // The common start of an entry's file names: a frame number and .png follow it for the
    // pictures, .txt alone for the descriptor.
    std::string base(const char* name) { return data + "/" + name + "_gif_"; }
    GameObject* handlerObj = nullptr;
    // Created on first use, with one frame run so that the component is started before a test
    // calls it. Later calls return the same handler.
    MyGifHandler* handler() {
        if (!handlerObj) {
            handlerObj = GameObject::Create("Gifs");
            handlerObj->AddComponent<MyGifHandler>();
            frames(1);
        }
        return MyGifHandler::instance.get();
    }
    // Makes a new object on each call. The RawImage is added first, so it is already there when
    // UniGifImage is added and started.
    UniGifImage* display() {
        GameObject* o = GameObject::Create("Display");
        o->AddComponent<RawImage>();
        auto* d = o->AddComponent<UniGifImage>();
        frames(1);
        return d;
    }
    // Encodes a real GIF into the assets folder, where a relative address finds it. Its default
    // size of 6 by 4 differs from the 4 by 2 of gifFrames, which tells a decoded file from a frame
    // list made in memory.
    void gifAsset(const std::string& name, int frameCount, int w = 6, int h = 4) {
        std::vector<content_tool::GifOutFrame> f;
        for (int i = 0; i < frameCount; ++i) f.push_back({std::vector<uint8_t>(size_t(w * h * 4), uint8_t(60 * i)), 0.05f});
        auto bytes = content_tool::writeGif(w, h, f, 0);
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(Files::writeFileAtomic(assets + "/" + name, std::span<const uint8_t>(bytes)));
    }
};
}  // namespace

TEST_F(GifTest, SavingWritesEveryFrameAndTheDescriptorOnceAndReadsBackWhole) {
    MyGifs cache;
    cache.AddGif("com.riot.three", 7, gifFrames(3), 0, 4, 2);
    ASSERT_EQ(cache.allGifs.size(), 1u);
    EXPECT_TRUE(cache.allGifs[0]->written());
    // The files may not be looked at before this: AddGif returns while they are still being
    // written.
    MyGifManager::finishWrites();  // written on a worker thread
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Files::exists(base("com.riot.three") + std::to_string(k) + ".png")) << k;
    auto text = Files::readText(base("com.riot.three") + ".txt");
    ASSERT_TRUE(text);
    // The lines are name, ID, loop count, width and height, then one delay for each frame: 5 + 3 =
    // 8.
    EXPECT_EQ(*text, "com.riot.three\n7\n0\n4\n2\n0.1\n0.2\n0.3") << "eight lines, no final line feed";

    // A second cache has nothing in memory, so the entry it recognises as whole can only be the
    // one on disk.
    MyGifs again;
    again.AddGif("com.riot.three", 7, gifFrames(3), 0, 4, 2);
    EXPECT_FALSE(again.allGifs[0]->written()) << "a whole entry is not rewritten";

    MyGifs fresh;
    EXPECT_TRUE(fresh.Exists("com.riot.three")) << "on disk, not in memory";
    // find looks in memory only, while Exists also consults the disk. Get reads the entry in and
    // keeps it, which is why asking twice gives the same pointer.
    EXPECT_EQ(fresh.find("com.riot.three"), nullptr);
    auto g = fresh.Get("com.riot.three");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->LoopCount, 0);
    EXPECT_EQ(g->ID, 7);
    ASSERT_EQ(g->MyGif.size(), 3u);
    EXPECT_FLOAT_EQ(g->MyGif[2].delay, 0.3f);
    // Frame 1 was filled with 40, so this shows that the pixels survive the PNG files and that the
    // frames come back in order.
    EXPECT_EQ(g->MyGif[1].texture->rgba[0], 40);
    EXPECT_EQ(fresh.Get("com.riot.three"), g);
    EXPECT_TRUE(Log::contains("called"));
}

TEST_F(GifTest, AnEntryWithoutItsDescriptorIsIncompleteAndRewritten) {
    // A save that died after two frames: frames on disk, no descriptor.
    MyGifs cache;
    cache.AddGif("com.riot.cut", 1, gifFrames(2), 0, 4, 2);
    MyGifManager::finishWrites();
    // The descriptor is what marks an entry as whole; without it the frame files left on disk
    // count for nothing.
    ASSERT_TRUE(Files::removeFile(base("com.riot.cut") + ".txt"));
    MyGifs fresh;
    EXPECT_FALSE(fresh.Exists("com.riot.cut"));
    EXPECT_EQ(fresh.Get("com.riot.cut"), nullptr);
    // Four frames instead of the earlier two, so the count read back shows that the new entry
    // replaced the remains.
    fresh.AddGif("com.riot.cut", 1, gifFrames(4), 0, 4, 2);
    EXPECT_TRUE(fresh.allGifs[0]->written());
    MyGifManager::finishWrites();
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(Files::exists(base("com.riot.cut") + std::to_string(k) + ".png")) << k;
    MyGifs reread;
    ASSERT_NE(reread.Get("com.riot.cut"), nullptr);
    EXPECT_EQ(reread.Get("com.riot.cut")->MyGif.size(), 4u);
}

TEST_F(GifTest, DescriptorsAreReadWithEitherDecimalSeparatorAndRefusedWhenMalformed) {
    // The two good texts differ only in the decimal separator. The bad ones end before the height,
    // have an ID that is not a number, or have a delay that is not a number.
    struct Case { const char* text; bool ok; float delay; };
    for (auto c : {Case{"n\n1\n0\n4\n2\n0.25", true, 0.25f}, Case{"n\n1\n0\n4\n2\n0,25", true, 0.25f},
                   Case{"n\n1\n0\n4", false, 0}, Case{"n\nx\n0\n4\n2\n0.1", false, 0}, Case{"n\n1\n0\n4\n2\nslow", false, 0}}) {
        SCOPED_TRACE(c.text);
        auto d = MyGifManager::parseDescriptor(c.text);
        ASSERT_EQ(d.has_value(), c.ok);
        if (c.ok) { EXPECT_FLOAT_EQ(d->delays[0], c.delay); }
    }
    // Written with "." whatever the locale.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text that the returned pointer
    // refers to.
    std::string saved = old ? old : "C";
    // setlocale returns null where this locale is not installed, and the check is then skipped.
    // The locale is process-wide, so it is put back for the tests that follow.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(MyGifManager::descriptorText({"n", 1, 0, 4, 2, {0.5f}}), "n\n1\n0\n4\n2\n0.5");
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
}

TEST_F(GifTest, NamesThatAreNotPackageNamesTouchNoFile) {
    MyGifs cache;
    // A name becomes part of a file path, so it is refused before any use: these have a parent
    // folder, a slash, no text, a leading digit and an empty part between dots.
    for (const char* bad : {"../evil", "a/b", "", "1abc", "com..x"}) {
        SCOPED_TRACE(bad);
        cache.AddGif(bad, 1, gifFrames(1), 0, 4, 2);
        EXPECT_FALSE(cache.Exists(bad));
        EXPECT_EQ(cache.Get(bad), nullptr);
    }
    EXPECT_TRUE(cache.allGifs.empty());
    EXPECT_TRUE(Files::listDir(data).empty());
}

TEST_F(GifTest, DownloadsAreDecodedBeforeTheyAreCached) {
    gifAsset("good.gif", 3);
    // Starts with the GIF signature, so looking at the first bytes would not be enough; only
    // decoding shows that it is no picture.
    asset("bad.gif", "GIF89a but not really");
    auto* h = handler();
    struct Case { const char* url; const char* name; const char* logged; bool cached; };
    for (auto c : {Case{"", "com.riot.none", "URL is nothing.", false},
                   Case{"missing.gif", "com.riot.missing", nullptr, false},
                   Case{"bad.gif", "com.riot.bad", nullptr, false},
                   Case{"good.gif", "com.riot.good", nullptr, true}}) {
        SCOPED_TRACE(c.url);
        Log::clear();
        h->GetFromOuterSpace(c.url, c.name, 3);
        // The condition is never true, so this runs exactly 20 frames. Three of the cases expect
        // nothing to be cached, and that can only be judged after waiting.
        stepUntil([] { return false; }, 20);
        if (c.logged) { EXPECT_TRUE(Log::contains(c.logged)); }
        // An empty address has its own message, so the load error is expected only where an
        // address was given and failed.
        if (!c.cached && *c.url) {
            bool fileError = false;
            // rfind with position 0 tests only the start of the line, so the message has to open
            // with this text.
            for (const auto& l : Log::since(0)) fileError |= l.text.rfind("File load error.\n", 0) == 0;
            EXPECT_TRUE(fileError);
        }
        EXPECT_EQ(h->ExistInArray(c.name), c.cached);
        EXPECT_EQ(h->ExistInPersistantData(c.name), c.cached);
    }
    EXPECT_EQ(h->GetFromArray("com.riot.good")->MyGif.size(), 3u);
    // The width comes from the decoded file: gifAsset wrote it 6 wide.
    EXPECT_EQ(h->GetFromArray("com.riot.good")->Width, 6);
}

TEST_F(GifTest, LoadNSaveAllFillsTheCacheAndShowsTheWaitingDisplay) {
    // LoadNSaveAll looks for a missing entry under its name plus .gif. The other good name has no
    // such file, only an entry on disk with five frames.
    gifAsset("com.riot.fetched.gif", 2);
    { MyGifs disk; disk.AddGif("com.riot.ondisk", 2, gifFrames(5), 0, 4, 2); }
    auto* h = handler();
    auto* d = display();
    // Nothing can be shown yet, but the handler remembers which display asked and serves it once
    // an entry arrives.
    EXPECT_EQ(h->GetRandomGif(d), nullptr);
    EXPECT_EQ(h->LastGifCalledForDisplay.get(), d);
    // One name is on disk, one can be fetched, one is malformed and one is found nowhere, so two
    // entries are expected. The bad names must not stop the rest.
    h->LoadNSaveAll({"com.riot.ondisk", "com.riot.fetched", "bad name", "com.riot.nowhere"});
    stepUntil([] { return false; }, 60);
    EXPECT_TRUE(h->ExistInArray("com.riot.ondisk"));
    EXPECT_EQ(h->GetFromArray("com.riot.ondisk")->MyGif.size(), 5u);
    EXPECT_TRUE(h->ExistInArray("com.riot.fetched"));
    EXPECT_EQ(h->Gifs.allGifs.size(), 2u);
    ASSERT_NE(d->MyGif, nullptr) << "the display that asked first gets one";
}

TEST_F(GifTest, ADamagedEntryIsRemovedWithItsReasonLoggedAndFetchedAgain) {
    auto* h = handler();
    struct Case { const char* name; const char* damage; const char* logged; };
    for (auto c : {Case{"com.riot.garbled", "frame", "_gif_1.png"}, Case{"com.riot.lost", "missing", "frame 1 is missing"},
                   Case{"com.riot.scrawled", "descriptor", "descriptor"}}) {
        SCOPED_TRACE(c.name);
        // The damaged entry had three frames and the file to fetch has two, so a count of 2 below
        // proves that the entry was fetched and not repaired.
        gifAsset(std::string(c.name) + ".gif", 2);  // what a fetch finds: two frames
        { MyGifs disk; disk.AddGif(c.name, 1, gifFrames(3), 0, 4, 2); }
        // A write still under way could put back the file that is about to be damaged.
        MyGifManager::finishWrites();
        const std::string b = base(c.name);
        if (std::string(c.damage) == "frame") { ASSERT_TRUE(Files::writeFileAtomic(b + "1.png", std::string_view("not a picture"))); }
        if (std::string(c.damage) == "missing") { ASSERT_TRUE(Files::removeFile(b + "1.png")); }
        // A single line is too short for a descriptor, so parsing refuses it.
        if (std::string(c.damage) == "descriptor") { ASSERT_TRUE(Files::writeFileAtomic(b + ".txt", std::string_view("x"))); }
        Log::clear();
        h->LoadNSaveAll({c.name});
        stepUntil([] { return false; }, 60);
        // The fetched entry is written by a worker as well, and reread below must find it
        // finished.
        MyGifManager::finishWrites();
        bool why = false, removed = false;
        // The reason and the removal may stand on different log lines, so they are looked for
        // separately.
        for (const auto& l : Log::since(0)) {
            why |= l.text.find(c.logged) != std::string::npos;
            removed |= l.text.find("removed the damaged entry") != std::string::npos;
        }
        EXPECT_TRUE(why) << "the log says what was wrong";
        EXPECT_TRUE(removed);
        ASSERT_TRUE(h->ExistInArray(c.name)) << "fetched again";
        EXPECT_EQ(h->GetFromArray(c.name)->MyGif.size(), 2u);
        MyGifs reread;
        ASSERT_NE(reread.Get(c.name), nullptr) << "and cached whole";
        EXPECT_EQ(reread.Get(c.name)->MyGif.size(), 2u);
    }
}

TEST_F(GifTest, DisplayCyclesElevenFramesASecondAndTapsToTheStorePage) {
    auto* d = display();
    // A tap before any GIF is shown is logged and opens no page.
    d->OnClick();
    EXPECT_TRUE(Log::contains("No Gif to Click"));
    EXPECT_TRUE(Host::openedUrls().empty());

    struct Case { int frames; int distinctIn2s; };
    // Two seconds at 11 frames a second make 22 changes. A GIF of 22 frames is seen once through;
    // one of 5 repeats, so only 5 distinct frames appear while the changes stay at 22.
    for (auto c : {Case{22, 22}, Case{5, 5}}) {
        SCOPED_TRACE(c.frames);
        MyGifs cache;
        cache.AddGif("com.riot.anim" + std::to_string(c.frames), 1, gifFrames(c.frames), 0, 4, 2);
        d->DisplayMyGif(cache.allGifs[0]);
        std::vector<int> seen(size_t(c.frames), 0);
        int changes = 0;
        // Read after DisplayMyGif, so switching from the previous case's GIF is not counted as a
        // change.
        size_t last = d->shownFrame();
        for (int f = 0; f < 120; ++f) {  // 2 s
            frames(1);
            if (d->shownFrame() != last) ++changes, last = d->shownFrame();
            seen[d->shownFrame()] = 1;
        }
        int distinct = 0;
        for (int s : seen) distinct += s;
        EXPECT_EQ(distinct, c.distinctIn2s);
        // One change either way is allowed, because the last one may fall just inside or outside
        // the 120 frames.
        EXPECT_NEAR(changes, 22, 1) << "11 changes a second";
    }
    d->OnClick();
    ASSERT_EQ(Host::openedUrls().size(), 1u);
    // The address carries the name of the GIF displayed last, the one of the second case.
    EXPECT_EQ(Host::openedUrls()[0], "market://details?id=com.riot.anim5");
}

TEST_F(GifTest, RandomPickFromAnEmptyCacheGivesNone) {
    auto* h = handler();
    EXPECT_TRUE(h->IsEmpty());
    EXPECT_EQ(h->GetRandomGif(), nullptr);
    auto* d = display();
    // Without a frame list the display logs an error and returns.
    d->DisplayGif(nullptr, 0, 0, 0);
    EXPECT_TRUE(Log::contains("Gif texture get error."));
}

}  // namespace rt::test

namespace rt::test {

TEST_F(GifTest, ExitUnloadsAnOverlaidPanelAndLeavesALonePanelForTheMainMenu) {
    // Extends the fixture's list, so the splash at index 0 and the main menu at index 4 stay
    // available for the exit.
    auto list = SceneManager::buildList();
    list.push_back({2, "GifPanel", std::string(RT_SOURCE_DIR) + "/content/scenes/gif_panel.json"});
    SceneManager::setBuildList(list);
    struct Case { bool overlaid; const char* after; };
    for (auto c : {Case{true, "Startup"}, Case{false, "MainMenu"}}) {
        SCOPED_TRACE(c.overlaid);
        // Each case needs an empty engine, or scenes from the one before would decide whether the
        // panel stands alone.
        Engine::reset();
        if (c.overlaid) {
            loadSplash();
            SceneManager::LoadScene(2, LoadMode::Additive);
        } else {
            SceneManager::LoadScene(2);
        }
        frames(2);
        ASSERT_NE(SceneManager::sceneByName("GifPanel"), nullptr);
        at("GifPanel").GetComponent<MUni_Gif>()->OnSceneExitbtn();
        // Gives the unload, or the change to the main menu, time to take effect before the scenes
        // are checked.
        frames(2);
        EXPECT_EQ(SceneManager::sceneByName("GifPanel"), nullptr);
        EXPECT_EQ(activeScene(), c.after);
    }
}

}  // namespace rt::test
