/*
 * Shows the house interstitial in a scene of its own and takes it away again. Start works out the
 * package and the picture's address, then a sequence reads the picture from the cache file or, if
 * there is none, downloads and keeps it. When no picture can be had, the whole object is hidden.
 * Both buttons put the time scale back to 1, clear HomeadIsShowing and unload the scene.
 */
#include "startup/FullInster_ImageController.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/files.h"
#include "platform/files/names.h"
#include "platform/host/host.h"
#include "platform/media/image_codec.h"
#include "platform/net/download.h"
#include "platform/ui/Image.h"
#include "startup/Brisaltlocal.h"
#include "startup/PictureCache.h"
#include "startup/StartupConfig.h"

namespace rt {

void FullInster_ImageController::Start() {
    temp_addpackage.clear();
    load_fullinters();
    // temp_addpackage was cleared above, so without a package there is neither a fetch nor a name
    // for the store page.
    if (promotedPackage.empty()) return;
    if (promotedUrl.find("://") != std::string::npos) {
        Log::warning("house interstitial: the scene names an address, not a picture name: " + printableName(promotedUrl) +
                     "; addresses come from the configuration (Network.HouseAdPictures)");
        hidePicture();
        return;
    }
    temp_addpackage = promotedPackage;
    // Joined as they stand, with no separator added, so the configured base must bring its own:
    // "ads/" and "a.png" give "ads/a.png".
    url = StartupConfig::houseAdPictures + promotedUrl;
    StartSequence(Get_FullScreenInstertitial());
}

// The 0.8 scale is used up by one call: isLoadingScene is cleared, so the next call gives full
// size.
void FullInster_ImageController::load_fullinters() {
    float factor = 1;
    if (isLoadingScene) {
        isLoadingScene = false;
        factor = 0.8f;
    }
    transform().setLocalScale(Vec3{factor, factor, factor});
}

void FullInster_ImageController::hidePicture() { gameObject().SetActive(false); }

Sequence FullInster_ImageController::Get_FullScreenInstertitial() {
    // FuLLInster_ImageSaver builds its file name the same way, so with the same package and key a
    // picture it fetched ahead is found here.
    auto cache = PictureCache::file(temp_addpackage, fullinster_key + ".png");
    Texture picture;
    if (!cache) {
        co_await nextFrame();  // a sequence must reach a wait before it ends (see StartSequence)
        hidePicture();
        co_return;
    }
    if (Files::exists(*cache)) {
        co_await nextFrame();  // a sequence must reach a wait before it ends (see StartSequence)
        auto bytes = Files::readFile(*cache, DownloadOptions::kPictureCap);
        std::string err;
        if (!bytes || !decodeImage(*bytes, picture, err)) {
            // A cache file that no longer decodes is dropped, so the next open fetches it again.
            Log::warning("house interstitial: cached picture unusable, removed: " + err);
            Files::removeFile(*cache);
            hidePicture();
            co_return;
        }
        HomeadIsShowing = true;
    } else {
        auto d = PictureCache::fetch(url, *this);
        co_await until([&] { return d->done(); });
        if (!d->ok()) {
            Log::info("this run: house interstitial picture not fetched: " + d->failure());
            hidePicture();
            co_return;
        }
        HomeadIsShowing = true;
        picture = d->picture();
        // The result is not needed: the picture is already in memory and shows even if the save
        // fails.
        PictureCache::keep(*d, *cache);
    }
    if (auto* img = gameObject().GetComponent<Image>()) {
        img->setEnabled(true);
        tempaddsprite = AssetRef<Texture>{*cache, std::make_shared<Texture>(std::move(picture))};
        img->sprite = tempaddsprite;
    }
}

void FullInster_ImageController::on_CloseButton() {
    Time::setTimeScale(1);
    HomeadIsShowing = false;
    Brisaltlocal::ShowstartAppFlag = "yes";
    SceneManager::UnloadSceneAsync(kScene);
}

// The scene is unloaded whether or not a store page was opened, so a bad package name does not
// keep the ad on screen.
void FullInster_ImageController::on_ClickAdButton() {
    Brisaltlocal::ShowstartAppFlag = "yes";
    HomeadIsShowing = false;
    Time::setTimeScale(1);
    if (isValidPackageName(temp_addpackage))
        Host::OpenStorePage(temp_addpackage);
    else
        Log::warning("house interstitial: store page not opened, no valid package name: " + printableName(temp_addpackage));
    SceneManager::UnloadSceneAsync(kScene);
}

}  // namespace rt
