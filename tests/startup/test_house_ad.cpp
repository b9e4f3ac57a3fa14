// The house interstitial over the current scene: picture from the cache or downloaded and
// cached, close and click-through; and the saver that fetches pictures ahead of time.
#include "fixtures.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/files/files.h"
#include "platform/host/host.h"
#include "platform/ui/Image.h"
#include "startup/Brisaltlocal.h"
#include "startup/FuLLInster_ImageSaver.h"
#include "startup/FullInster_ImageController.h"
#include "startup/PopupView.h"

namespace rt::test {

namespace {
// The first log line that starts with `head`, whole; empty when none does.
std::string logLineStarting(const std::string& head) {
    // Position 0 lets rfind match only at the very start, so a line that holds `head` further in
    // is passed over.
    for (const auto& l : Log::since(0))
        if (l.text.rfind(head, 0) == 0) return l.text;
    // Callers compare with "" to prove that a line is there or not; searching this empty string
    // for a reason finds nothing, so a missing line fails that check too.
    return {};
}
}  // namespace

namespace {
// Makes the ad scene loadable over the splash and looks its picture up afresh on each use, because
// closing and reopening the scene replaces the objects.
struct HouseAdTest : StartupTest {
    HouseAdTest() {
        auto list = SceneManager::buildList();
        // The 3 is the number open() loads by, so the two must change together.
        list.push_back({3, "HouseAd", std::string(RT_SOURCE_DIR) + "/content/scenes/house_ad.json"});
        SceneManager::setBuildList(list);
        cache = data + "/com.riottitan.yardbrawl%fullinster.png";
    }
    std::string cache;
    // Loads additively, so the scene underneath stays. It waits for the scene only, not for the
    // picture, so callers step on until the sprite is set. A failed ASSERT here leaves open() but
    // not the calling test.
    void open() {
        SceneManager::LoadSceneAsync(3, LoadMode::Additive);
        ASSERT_TRUE(stepUntil([] { return SceneManager::sceneByName("HouseAd") != nullptr; }, 10));
    }
    GameObject& pictureObj() { return at("HouseAdCanvas/Picture"); }
    Image& image() { return *pictureObj().GetComponent<Image>(); }
};
}  // namespace

// The source picture is deleted between the two opens, so the second sprite can come only from the
// cache file the first one left. The 16 by 9 size is checked by width first and by height after
// the reopen.
TEST_F(HouseAdTest, FirstOpenDownloadsAndCachesLaterOpensUseTheCacheOffline) {
    loadSplash();
    picture(assets + "/HouseAd.png", 16, 9);
    open();
    ASSERT_TRUE(stepUntil([&] { return image().sprite.get() != nullptr; }));
    EXPECT_TRUE(FullInster_ImageController::HomeadIsShowing);
    EXPECT_TRUE(image().enabled());
    EXPECT_EQ(image().sprite->width, 16);
    EXPECT_TRUE(Files::exists(cache));

    pictureObj().GetComponent<FullInster_ImageController>()->on_CloseButton();
    // The close takes effect over the following frames, so the scene is looked for only after two
    // of them.
    frames(2);
    EXPECT_EQ(SceneManager::sceneByName("HouseAd"), nullptr);
    EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
    EXPECT_EQ(Brisaltlocal::ShowstartAppFlag, "yes");

    ASSERT_TRUE(Files::removeFile(assets + "/HouseAd.png"));  // offline now
    open();
    ASSERT_TRUE(stepUntil([&] { return image().sprite.get() != nullptr; }));
    EXPECT_EQ(image().sprite->height, 9);
    // A failed download logs a line starting "this run"; none here means the second open did not
    // try the missing file and fall back.
    EXPECT_EQ(logLineStarting("this run"), "");
}

TEST_F(HouseAdTest, AFailedOrUndecodableDownloadHidesThePictureAndCachesNothing) {
    // The cast gives both list elements the type const char*, without which the loop's list would
    // not deduce. Null means no file at all, the other body a file that arrives but does not
    // decode.
    for (const char* body : {static_cast<const char*>(nullptr), "<html>not a picture</html>"}) {
        SCOPED_TRACE(body ? body : "missing");
        Engine::reset();
        // logLineStarting returns the first match, so a line left from the first round would
        // answer for the second.
        Log::clear();
        Files::removeFile(assets + "/HouseAd.png");
        if (body) asset("HouseAd.png", body);
        loadSplash();
        open();
        ASSERT_TRUE(stepUntil([&] { return !pictureObj().activeSelf(); }));
        // The line says what failed and why: the file the request named, or the decoder's reason.
        EXPECT_NE(logLineStarting("this run").find(body ? "bad picture" : "Couldn't open file"), std::string::npos)
            << logLineStarting("this run");
        EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
        EXPECT_FALSE(Files::exists(cache));
        EXPECT_NE(SceneManager::sceneByName("HouseAd"), nullptr) << "stays until closed";
    }
}

// The privacy scene is loaded because it carries the popup view, which is dereferenced unchecked
// below.
TEST_F(HouseAdTest, HomeAdFreezesTimeUntilClickThroughOpensTheStorePage) {
    picture(assets + "/HouseAd.png", 4, 4);
    loadSplash("privacy.json");
    frames(1);
    PopupView::PopupView_ins.get()->HomeAd();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Time scale is 0 from here to the click, so the scene load and the picture must get through
    // without game time moving.
    ASSERT_TRUE(stepUntil([] { return SceneManager::sceneByName("HouseAd") != nullptr; }, 10));
    ASSERT_TRUE(stepUntil([&] { return image().sprite.get() != nullptr; }));
    pictureObj().GetComponent<FullInster_ImageController>()->on_ClickAdButton();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Fatal on purpose: the next line indexes element 0.
    ASSERT_EQ(Host::openedUrls().size(), 1u);
    EXPECT_EQ(Host::openedUrls()[0], "market://details?id=com.riottitan.yardbrawl");
    frames(2);
    EXPECT_EQ(SceneManager::sceneByName("HouseAd"), nullptr);
    EXPECT_EQ(activeScene(), "Startup");
}

// With the package emptied the click opens no store page, yet the start-app flag still reads
// "yes", as after a plain close.
TEST_F(HouseAdTest, ClickThroughWithoutAPackageOpensNothing) {
    loadSplash();
    open();
    auto* c = pictureObj().GetComponent<FullInster_ImageController>();
    c->temp_addpackage.clear();
    c->on_ClickAdButton();
    EXPECT_TRUE(Host::openedUrls().empty());
    EXPECT_EQ(Brisaltlocal::ShowstartAppFlag, "yes");
}

TEST_F(HouseAdTest, LoadingSceneFlagShrinksThePictureOnce) {
    loadSplash();
    // Set before the scene loads, since the controller uses the flag up while starting: the first
    // open is scaled to 0.8 and clears it, so the second stays at 1.0.
    FullInster_ImageController::isLoadingScene = true;
    open();
    frames(1);
    EXPECT_FLOAT_EQ(pictureObj().transform().localScale().x, 0.8f);
    EXPECT_FALSE(FullInster_ImageController::isLoadingScene);
    pictureObj().GetComponent<FullInster_ImageController>()->on_CloseButton();
    frames(2);
    open();
    frames(1);
    EXPECT_FLOAT_EQ(pictureObj().transform().localScale().x, 1.0f);
}

// One saver runs all four cases and its count is never reset, so the expected numbers add up: 0
// after the bad picture, 1 after the cached one, 2 after the fresh one, and still 2 after the
// refused name. Reordering the cases changes them.
TEST_F(HouseAdTest, SaverCountsPicturesAndMarksTheFirstAvailable) {
    picture(assets + "/a.png", 4, 4);
    asset("bad.png", "not a picture");
    // Put in the cache beforehand, so com.b.cached counts although its address, nothing.png, does
    // not exist.
    picture(data + "/com.b.cached%fullinster.png", 2, 2);
    loadSplash();
    frames(1);
    GameObject* obj = GameObject::Create("Saver");
    auto* saver = obj->AddComponent<FuLLInster_ImageSaver>();
    frames(1);
    struct Case { const char* package; const char* url; int count; bool first; };
    for (auto c : {Case{"com.a.bad", "bad.png", 0, false}, Case{"com.b.cached", "nothing.png", 1, true},
                   Case{"com.a.fresh", "a.png", 2, true}, Case{"bad name!", "a.png", 2, true}}) {
        SCOPED_TRACE(c.package);
        saver->tempaddpackage = c.package;
        saver->url = c.url;
        saver->StartPrefetch();
        // The condition is never true, so this simply steps to its limit and gives the prefetch
        // time to finish.
        stepUntil([] { return false; }, 20);
        EXPECT_EQ(saver->iterateicon, c.count);
        EXPECT_EQ(saver->is_firstAvailable(), c.first);
    }
    EXPECT_TRUE(Files::exists(data + "/com.a.fresh%fullinster.png"));
    EXPECT_FALSE(Files::exists(data + "/com.a.bad%fullinster.png")) << "only pictures that decode are kept";
    EXPECT_NE(logLineStarting("Internet not connected-- couldnot find icon: "), "") << "with the address and the reason";
}

}  // namespace rt::test
