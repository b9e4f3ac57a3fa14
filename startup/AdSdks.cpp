/*
 * Holds each network's state in static members and changes it directly, so a request is only
 * recorded until something supplies the answer. An AppLovin ad goes from loading to ready in
 * finishLoad, from ready to showing in its show call, and off screen in closed. Flags change
 * before the event sink is called, so a handler sees the new state and can act on it at once.
 */
#include "startup/AdSdks.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace rt {

void IronSource::reportAppStarted() { appStarted = true, Log::info("ironSource: app started"); }
void IronSource::setUseClientSideCallbacks(bool on) { clientSideCallbacks = on; }
std::string IronSource::getAdvertiserId() { return "00000000-0000-0000-0000-000000000000"; }
void IronSource::validateIntegration() { Log::info("ironSource: integration valid (desktop stand-in)"); }
void IronSource::setUserId(std::string_view id) { userId = id; }
void IronSource::init(std::string_view key) {
    appKey = key;
    // An empty key is stored like any other but leaves the SDK uninitialised, also after an
    // earlier init with a real key.
    initialized = !key.empty();
    Log::info(initialized ? "ironSource: initialised" : "ironSource: no app key configured, not initialised");
}
void IronSource::onApplicationPause(bool isPaused) { paused = isPaused; }
void IronSource::loadInterstitial() {
    ++interstitialLoads;
    // A new request drops an interstitial that was ready until the next answer; AppLovin's preload
    // keeps a ready one.
    interstitialReady = false;
    Log::info("ironSource: interstitial load requested");
}
void IronSource::simulateInterstitialLoaded() { interstitialReady = true, Log::info("ironSource: interstitial loaded"); }
void IronSource::simulateInterstitialFailed(std::string_view error) {
    interstitialReady = false;
    Log::info("ironSource: interstitial load failed: " + std::string(error));
}

void AppLovin::setSdkKey(std::string_view key) { sdkKey = key; }
void AppLovin::initializeSdk() { initialized = true, Log::info("AppLovin: initialised"); }
void AppLovin::setTestAdsEnabled(std::string_view value) { testAds = value; }
void AppLovin::setUnityAdListener(std::string_view objectName) { listenerName = objectName; }
void AppLovin::setRewardedVideoUsername(std::string_view name) { rewardedUserName = name; }
void AppLovin::preloadInterstitial(std::string_view) {
    ++interstitialPreloads;
    // With an ad already ready, the request is counted but no load becomes pending, so the ready
    // ad stays available.
    if (!interstitialReady) interstitialLoading = true;
}
bool AppLovin::hasPreloadedInterstitial(std::string_view) { return interstitialReady; }
void AppLovin::showInterstitial(std::string_view) {
    if (!interstitialReady) return;
    // Showing uses up the loaded ad, so a second show does nothing until another load has been
    // answered.
    interstitialReady = false;
    interstitialShowing = true;
    ++interstitialsShown;
    Log::info("AppLovin: interstitial shown");
}
void AppLovin::loadRewardedInterstitial(std::string_view) {
    ++rewardedLoads;
    if (!rewardedReady) rewardedLoading = true;
}
bool AppLovin::isIncentInterstitialReady(std::string_view) { return rewardedReady; }
void AppLovin::showRewardedInterstitial(std::string_view) {
    if (!rewardedReady) return;
    rewardedReady = false;
    rewardedShowing = true;
    ++rewardedShown;
    Log::info("AppLovin: rewarded interstitial shown");
}
void AppLovin::setAdPosition(int horizontal, int vertical) { bannerX = horizontal, bannerY = vertical; }
void AppLovin::showAd() { bannerVisible = true; }
void AppLovin::hideAd() { bannerVisible = false; }
void AppLovin::simulateEvent(const std::string& ev) {
    if (ev == "LOADED") {
        // The text doesn't say which kind of ad was loaded, so both become ready. Other events
        // pass to the sink without touching the flags.
        interstitialReady = rewardedReady = true;
        interstitialLoading = rewardedLoading = false;
    }
    // The sink is empty until an ApplovinMainMenu starts and again after the current one is
    // destroyed; calling it then would throw.
    if (eventSink) eventSink(ev);
}
// Changes one kind of ad and leaves the other alone: finishLoad(true, false) clears
// rewardedLoading and rewardedReady, then sends "LOADFAILED".
void AppLovin::finishLoad(bool rewarded, bool ok) {
    (rewarded ? rewardedLoading : interstitialLoading) = false;
    (rewarded ? rewardedReady : interstitialReady) = ok;
    if (eventSink) eventSink(ok ? "LOADED" : "LOADFAILED");
}
// Closing carries no reward; that comes as a separate "REWARDAPPROVEDINFO" event.
void AppLovin::closed(bool rewarded) {
    (rewarded ? rewardedShowing : interstitialShowing) = false;
    if (eventSink) eventSink("HIDDEN");
}

void StartApp::init() {
    // The id is read again at each init, so one stored later takes effect at the next call. A
    // missing entry and an empty one both leave StartApp uninitialised.
    auto id = Prefs::FindString("StartAppID");
    appId = id ? *id : std::string();
    initialized = !appId.empty();
    Log::info(initialized ? "StartApp: initialised" : "StartApp: no app id stored, not initialised");
}

}  // namespace rt
