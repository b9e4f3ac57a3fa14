// The full-screen house interstitial (build index 3, loaded over the current scene): shows
// the promoted app's picture from the data-folder cache or downloads it, and closes or
// clicks through to the store page. The main menu clears isLoadingScene when it starts.
#pragma once

#include <string>

#include "platform/core/describe.h"
#include "platform/core/sequence.h"
#include "platform/core/texture.h"

namespace rt {

class FullInster_ImageController final : public Component {
public:
    static constexpr int kScene = 3;  // build index of the interstitial
    // Set: the next start of the interstitial shows its picture at 0.8 scale, once.
    static inline bool isLoadingScene = false;
    static inline bool HomeadIsShowing = false;  // a house picture is on screen

    std::string temp_addpackage;  // package name of the promoted app
    std::string url;              // address of its picture
    std::string fullinster_key = "%fullinster";
    AssetRef<Texture> tempaddsprite;
    // What the scene promotes: taken at start, then the picture is loaded. promotedUrl is the
    // picture's name, fetched from the configured StartupConfig::houseAdPictures + name (none:
    // the assets folder); a scene never names a network address itself.
    std::string promotedPackage, promotedUrl;

    void Start() override;
    void load_fullinters();
    Sequence Get_FullScreenInstertitial();
    void on_CloseButton();
    void on_ClickAdButton();

    static void describe(Describe<FullInster_ImageController>& d) {
        d.staticField<&FullInster_ImageController::isLoadingScene>("isLoadingScene");
        d.field<&FullInster_ImageController::temp_addpackage>("temp_addpackage");
        d.field<&FullInster_ImageController::url>("url");
        d.field<&FullInster_ImageController::fullinster_key>("fullinster_key");
        d.field<&FullInster_ImageController::promotedPackage>("promotedPackage");
        d.field<&FullInster_ImageController::promotedUrl>("promotedUrl");
        d.handler<&FullInster_ImageController::on_CloseButton>("on_CloseButton");
        d.handler<&FullInster_ImageController::on_ClickAdButton>("on_ClickAdButton");
        d.sequence<&FullInster_ImageController::Get_FullScreenInstertitial>("Get_FullScreenInstertitial");
        d.staticField<&FullInster_ImageController::HomeadIsShowing>("HomeadIsShowing");
    }

private:
    void hidePicture();
};

}  // namespace rt
