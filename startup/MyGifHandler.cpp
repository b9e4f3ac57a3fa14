/*
 * Brings the promoted apps' GIFs into the in-memory list, from the disk cache when an entry is
 * whole and by download otherwise. Start passes the names to loadAll, which handles them one after
 * another and waits for pending_ to fall back to zero before it takes the next. A display that
 * asked while the list was empty is kept in LastGifCalledForDisplay and gets a random GIF once a
 * name has come in.
 */
#include "startup/MyGifHandler.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/files/files.h"
#include "platform/net/download.h"
#include "startup/StartupConfig.h"
#include "startup/UniGifImage.h"

namespace rt {

// Where a promoted app's GIF is fetched from: the configured prefix, else the assets folder.
std::string MyGifHandler::gifAddress(const std::string& name) { return StartupConfig::gifPictures + name + ".gif"; }

void MyGifHandler::Awake() {
    instance = this;
    LastGifCalledForDisplay = nullptr;
    GameObject::DontDestroyOnLoad(&gameObject());
}

void MyGifHandler::Start() {
    if (!promoted.empty()) LoadNSaveAll(promoted);
}

// Reads the descriptor first, then one frame for each delay it lists. Frames gather in a local
// vector, so an entry that breaks off halfway never reaches the list.
Sequence MyGifHandler::loadFromDisk(std::string name) {
    auto b = MyGifManager::base(name);
    std::optional<GifDescriptor> d;
    bool whole = b && MyGifManager::isWhole(name);
    if (whole) {
        auto text = Files::readText(*b + ".txt", 64 * 1024);
        if (!text) Log::error("gif cache: cannot read " + *b + ".txt");
        if (text) d = MyGifManager::parseDescriptor(*text);
        whole = d.has_value();
    }
    co_await nextFrame();  // one frame file per engine frame spreads the work
    if (d) {
        std::vector<MyGifFrame> frames;
        for (size_t k = 0; k < d->delays.size(); ++k) {
            auto t = MyGifManager::readFrame(*b, k);
            if (!t) {
                whole = false;
                break;
            }
            frames.push_back({std::move(t), d->delays[k]});
            co_await nextFrame();
        }
        // Asked again here because other sequences run during the waits above and may have added
        // the same name.
        if (whole && !ExistInArray(name))
            Gifs.allGifs.push_back(std::make_shared<MyGifManager>(name, d->id, std::move(frames), d->loopCount, d->width, d->height));
    }
    if (b && !whole && !ExistInArray(name)) {
        // A damaged entry (the reason is logged above) goes, and the GIF is fetched again.
        MyGifManager::removeEntry(*b);
        // This raises pending_ before the decrement below: the count goes 1, 2, 1, so loadAll goes
        // on waiting until the replacement download ends too.
        GetFromOuterSpace(gifAddress(name), name);
    }
    IsLoadingAnyFromPersistance = false;
    --pending_;
}

void MyGifHandler::SaveInListFromPersistantData(const std::string& PackageName) {
    ++pending_;
    StartSequence(loadFromDisk(PackageName));
}

// Each way out lowers pending_ once, matching the raise in GetFromOuterSpace; an exit that missed
// it would leave loadAll waiting forever.
Sequence MyGifHandler::download(std::string url, std::string name, int id) {
    if (url.empty()) {
        Log::error("URL is nothing.");
        co_await nextFrame();  // a sequence must reach a wait before it ends (see StartSequence)
        --pending_;
        co_return;
    }
    // http(s) as given; anything else names a file of the assets folder (checked by the request).
    auto d = Download::start(url, DownloadOptions::gif().askedBy(*this));
    co_await until([&] { return d->done(); });
    if (!d->ok()) {
        Log::error("File load error.\n" + d->error());
        --pending_;
        co_return;
    }
    IsLoadingAnyFromOuterSpace = false;
    GifImage gif = d->takeGif();  // the frames move into the cache: no second copy of the pixels
    if (gif.frames.empty()) {
        // A GIF without a name is decoded and then dropped, since the list is keyed by name.
        Log::error("Gif texture get error.");
    } else if (!name.empty()) {
        std::vector<MyGifFrame> frames;
        frames.reserve(gif.frames.size());
        for (auto& f : gif.frames) {
            auto t = std::make_shared<Texture>(std::move(f.texture));
            t->smooth = false, t->repeat = false;  // point filtering, clamped
            frames.push_back({std::move(t), f.delay});
        }
        if (!ExistInArray(name)) Gifs.AddGif(name, id, std::move(frames), gif.loopCount, gif.width, gif.height);
    }
    --pending_;
}

void MyGifHandler::GetFromOuterSpace(const std::string& uRL, const std::string& name, int id) {
    ++pending_;
    StartSequence(download(uRL, name, id));
}

std::shared_ptr<MyGifManager> MyGifHandler::GetRandomGif() {
    if (Gifs.allGifs.empty()) return nullptr;
    return Gifs.allGifs[size_t(Random::range(0, int(Gifs.allGifs.size())))];
}

// On an empty list the caller is remembered and gets null now; loadAll serves it later. Only one
// display is held, so a later caller replaces an earlier one.
std::shared_ptr<MyGifManager> MyGifHandler::GetRandomGif(UniGifImage* uniGifCalled) {
    if (Gifs.allGifs.empty()) {
        LastGifCalledForDisplay = uniGifCalled;
        return nullptr;
    }
    return GetRandomGif();
}

// The names are taken by value because the sequence outlives the call that started it. A name
// already in memory skips the wait and the display step; a refused name starts nothing, so it adds
// no wait of its own.
Sequence MyGifHandler::loadAll(std::vector<std::string> names) {
    for (const auto& name : names) {
        if (ExistInArray(name)) continue;
        if (ExistInPersistantData(name)) {
            SaveInListFromPersistantData(name);
        } else if (MyGifManager::base(name)) {
            GetFromOuterSpace(gifAddress(name), name);
        }
        co_await until([&] { return pending_ == 0; });
        if (auto* display = LastGifCalledForDisplay.get(); display && display->gameObject().activeInHierarchy() && !IsEmpty())
            display->DisplayMyGif(GetRandomGif());
    }
    // Gives the sequence its required wait when the list is empty or every name was already in
    // memory.
    co_await nextFrame();
}

void MyGifHandler::LoadNSaveAll(std::vector<std::string> listOfAll) { StartSequence(loadAll(std::move(listOfAll))); }

}  // namespace rt
