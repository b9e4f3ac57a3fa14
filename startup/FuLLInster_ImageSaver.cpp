#include "startup/FuLLInster_ImageSaver.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/files/files.h"
#include "platform/net/download.h"
#include "startup/PictureCache.h"

namespace rt {

void FuLLInster_ImageSaver::Awake() {
    instance = this;
    GameObject::DontDestroyOnLoad(&gameObject());
}

void FuLLInster_ImageSaver::Start() {
    firstAvailable_ = false;
    iterationDone_ = false;
    // The house interstitial then opens on a picture already in the data folder, offline too.
    if (prefetchOnStart) StartPrefetch();
}

Sequence FuLLInster_ImageSaver::Temp_atbackend_GetAddPackage() {
    auto cache = PictureCache::file(tempaddpackage, fullinster_key + ".png");
    if (!cache) {
        co_await nextFrame();  // a sequence must reach a wait before it ends (see StartSequence)
        co_return;
    }
    if (Files::exists(*cache)) {
        co_await nextFrame();  // a sequence must reach a wait before it ends (see StartSequence)
    } else {
        auto d = PictureCache::fetch(url, *this);
        co_await until([&] { return d->done(); });
        if (!d->ok()) {
            Log::info("Internet not connected-- couldnot find icon: " + d->failure());
            co_return;
        }
        if (!PictureCache::keep(*d, *cache)) co_return;
    }
    if (iterateicon == 0) firstAvailable_ = true;
    ++iterateicon;
}

}  // namespace rt
