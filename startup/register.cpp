// The start-up layer's types, one line each, and the class-wide values the driver reads.
#include "startup/register.h"

#include "gameplay/AGameUtils.h"
#include "platform/core/describe.h"
#include "startup/AdIDs.h"
#include "startup/AdNetworks.h"
#include "startup/AdSdks.h"
#include "startup/AdPlacement.h"
#include "startup/AdStandIns.h"
#include "startup/Brisaltlocal.h"
#include "startup/FuLLInster_ImageSaver.h"
#include "startup/FullInster_ImageController.h"
#include "startup/LoadingBarSweep.h"
#include "startup/MyGifHandler.h"
#include "startup/UniGifImage.h"
#include "startup/NativeDialog.h"
#include "startup/PopupView.h"
#include "startup/PrivacyPanels.h"
#include "startup/StartupConfig.h"
#include "startup/UtilsOrvSdk.h"

namespace rt {

// The class-wide values no component owns: the configuration, the ad helpers and the desktop
// stand-ins of the ad networks.
static void registerStartupStatics() {
    using OrvAdSdk::AdIDs;
    using OrvAdSdk::UtilsOrvSdk;
    // The pass phrase and the ad networks' keys come from the configuration and are never shown.
    Registry::addStatic<&AGameUtils::Cipher_Passwords>("AGameUtils.Cipher_Passwords");
    // The name here has to repeat the registered one exactly, since the string is all that ties
    // the mark to the value.
    Registry::keepSecret("AGameUtils.Cipher_Passwords");
    // Registers whatever fields eachField visits, so an identifier it covers needs no line of its
    // own here. A field called NativeURL becomes "AdIDs.NativeURL", the same spelling the
    // configuration file uses as its key. The address of id is handed over, so it has to refer to
    // the class-wide value itself and not to a copy.
    AdIDs::eachField([](std::string_view name, OrvAdSdk::Id& id) {
        Registry::addStatic("AdIDs." + std::string(name), &id);
        Registry::keepSecret("AdIDs." + std::string(name));
    });
    Registry::addStatic<&AdIDs::NativePopupCount>("AdIDs.NativePopupCount");
    Registry::addStatic<&AdIDs::LocalNativePopupCount>("AdIDs.LocalNativePopupCount");
    Registry::addStatic<&UtilsOrvSdk::isDebugOn>("UtilsOrvSdk.isDebugOn");
    Registry::addStatic<&UtilsOrvSdk::appRateKey>("UtilsOrvSdk.appRateKey");
    Registry::addStatic<&UtilsOrvSdk::reachability>("UtilsOrvSdk.reachability");
    // These names differ from the keys in the file: "Network.ConnectivityCheck" there is
    // "StartupConfig.connectivityCheck" here. They are empty unless the configuration set them.
    Registry::addStatic<&StartupConfig::connectivityCheck>("StartupConfig.connectivityCheck");
    Registry::addStatic<&StartupConfig::houseAdPictures>("StartupConfig.houseAdPictures");
    Registry::addStatic<&StartupConfig::gifPictures>("StartupConfig.gifPictures");
    // After apply each page is either empty or a well-formed https URL, because apply clears all
    // four and drops other values.
    Registry::addStatic<&StartupConfig::rateUsPage>("StartupConfig.rateUsPage");
    Registry::addStatic<&StartupConfig::servicePage>("StartupConfig.servicePage");
    Registry::addStatic<&StartupConfig::moreAppsPage>("StartupConfig.moreAppsPage");
    Registry::addStatic<&StartupConfig::moreGamesPage>("StartupConfig.moreGamesPage");
    Registry::addStatic<&IronSource::appStarted>("IronSource.appStarted");
    Registry::addStatic<&IronSource::clientSideCallbacks>("IronSource.clientSideCallbacks");
    Registry::addStatic<&IronSource::initialized>("IronSource.initialized");
    Registry::addStatic<&IronSource::paused>("IronSource.paused");
    Registry::addStatic<&IronSource::interstitialReady>("IronSource.interstitialReady");
    Registry::addStatic<&IronSource::interstitialLoads>("IronSource.interstitialLoads");
    Registry::addStatic<&IronSource::userId>("IronSource.userId");
    Registry::addStatic<&IronSource::appKey>("IronSource.appKey");
    Registry::keepSecret("IronSource.appKey");
    Registry::addStatic<&AppLovin::initialized>("AppLovin.initialized");
    Registry::addStatic<&AppLovin::sdkKey>("AppLovin.sdkKey");
    Registry::keepSecret("AppLovin.sdkKey");
    Registry::addStatic<&AppLovin::testAds>("AppLovin.testAds");
    Registry::addStatic<&AppLovin::listenerName>("AppLovin.listenerName");
    Registry::addStatic<&AppLovin::rewardedUserName>("AppLovin.rewardedUserName");
    Registry::addStatic<&AppLovin::interstitialPreloads>("AppLovin.interstitialPreloads");
    Registry::addStatic<&AppLovin::rewardedLoads>("AppLovin.rewardedLoads");
    Registry::addStatic<&AppLovin::interstitialsShown>("AppLovin.interstitialsShown");
    Registry::addStatic<&AppLovin::rewardedShown>("AppLovin.rewardedShown");
    // Ready, loading and showing are kept apart for interstitial and rewarded ads, so each kind
    // can be followed by itself through its three flags.
    Registry::addStatic<&AppLovin::interstitialReady>("AppLovin.interstitialReady");
    Registry::addStatic<&AppLovin::rewardedReady>("AppLovin.rewardedReady");
    Registry::addStatic<&AppLovin::interstitialLoading>("AppLovin.interstitialLoading");
    Registry::addStatic<&AppLovin::rewardedLoading>("AppLovin.rewardedLoading");
    Registry::addStatic<&AppLovin::interstitialShowing>("AppLovin.interstitialShowing");
    Registry::addStatic<&AppLovin::rewardedShowing>("AppLovin.rewardedShowing");
    Registry::addStatic<&AppLovin::bannerVisible>("AppLovin.bannerVisible");
    Registry::addStatic<&AppLovin::bannerX>("AppLovin.bannerX");
    Registry::addStatic<&AppLovin::bannerY>("AppLovin.bannerY");
    Registry::addStatic<&StartApp::initialized>("StartApp.initialized");
    Registry::addStatic<&StartApp::appId>("StartApp.appId");
}

// Sets up the layer in three steps: the configuration, the component types, then the values no
// component owns. Static members that do belong to a component, such as PopupView_ins or the
// result of Privacy_PolicyUIText, come through that class's describe and are not repeated in
// registerStartupStatics.
void registerStartupTypes() {
    // The result is not used: apply has already logged the bad lines, and registration goes on
    // with whatever was accepted.
    StartupConfig::applyDefault();  // first: the values registered below are the build's defaults
    // Type and string are given separately, so renaming a class leaves its registered name
    // unchanged until the string is edited too.
    Registry::add<Brisaltlocal>("Brisaltlocal");
    Registry::add<LoadingBarSweep>("LoadingBarSweep");
    Registry::add<FuLLInster_ImageSaver>("FuLLInster_ImageSaver");
    Registry::add<FullInster_ImageController>("FullInster_ImageController");
    Registry::add<IronSourceStart>("IronSourceStart");
    Registry::add<AdsUtils>("AdsUtils");
    Registry::add<ApplovinMainMenu>("ApplovinMainMenu");
    Registry::add<Banners>("Banners");
    Registry::add<AdStandIns>("AdStandIns");
    Registry::add<AdPlacement>("AdPlacement");
    Registry::add<MyGifHandler>("MyGifHandler");
    Registry::add<UniGifImage>("UniGifImage");
    Registry::add<MUni_Gif>("MUni_Gif");
    Registry::add<UniGifTest>("UniGifTest");
    Registry::add<InitializePanels>("InitializePanels");
    Registry::add<privacypolicy>("privacypolicy");
    Registry::add<Privacy_PolicyUIText>("Privacy_PolicyUIText");
    Registry::add<PrivacyTextGetter>("PrivacyTextGetter");
    Registry::add<PopupView>("PopupView");
    Registry::add<NativeDialogPlugin>("NativeDialogPlugin");
    // Runs after applyDefault, so the values being registered already include the file's settings.
    registerStartupStatics();
}

}  // namespace rt
