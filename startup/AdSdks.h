// Desktop stand-ins for the ad-network SDKs (ironSource, AppLovin, StartApp): the calls the
// game makes, logged and kept as state, and hooks that make the networks answer (loaded,
// failed, reward). AppLovin's ads on screen (banner, interstitial, rewarded) are drawn by
// AdStandIns from this state. Keys are kept but never logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

struct IronSource {
    static inline bool appStarted = false;
    static inline bool clientSideCallbacks = false;
    static inline bool initialized = false;
    static inline bool paused = false;
    static inline bool interstitialReady = false;
    static inline int interstitialLoads = 0;  // load requests so far
    static inline std::string userId;
    static inline std::string appKey;  // never logged

    static void reportAppStarted();
    static void setUseClientSideCallbacks(bool on);
    static std::string getAdvertiserId();  // a fixed desktop id
    static void validateIntegration();
    static void setUserId(std::string_view id);
    static void init(std::string_view key);
    static void onApplicationPause(bool isPaused);
    static void loadInterstitial();
    // The network's answer to the last load.
    static void simulateInterstitialLoaded();
    static void simulateInterstitialFailed(std::string_view error);
};

struct AppLovin {
    static constexpr int kCenter = -10000;  // horizontal placement code
    static constexpr int kTop = -40000;     // vertical placement codes
    static constexpr int kBottom = -50000;

    static inline bool initialized = false;
    static inline std::string sdkKey;  // never logged
    static inline std::string testAds;
    static inline std::string listenerName;  // object the events are addressed to
    static inline std::string rewardedUserName;
    static inline int interstitialPreloads = 0, rewardedLoads = 0, interstitialsShown = 0, rewardedShown = 0;
    static inline bool interstitialReady = false, rewardedReady = false;
    // A load asked for and not answered yet (the stand-in view answers it).
    static inline bool interstitialLoading = false, rewardedLoading = false;
    // On screen, from its show until the viewer closes it.
    static inline bool interstitialShowing = false, rewardedShowing = false;
    static inline bool bannerVisible = false;
    static inline int bannerX = 0, bannerY = 0;
    // Where the events go (the game's AppLovin component sets it).
    static inline std::function<void(const std::string&)> eventSink;

    static void setSdkKey(std::string_view key);
    static void initializeSdk();
    static void setTestAdsEnabled(std::string_view value);
    static void setUnityAdListener(std::string_view objectName);
    static void setRewardedVideoUsername(std::string_view name);
    static void preloadInterstitial(std::string_view zone = {});
    static bool hasPreloadedInterstitial(std::string_view zone = {});
    static void showInterstitial(std::string_view zone = {});
    static void loadRewardedInterstitial(std::string_view zone = {});
    static bool isIncentInterstitialReady(std::string_view zone = {});
    static void showRewardedInterstitial(std::string_view zone = {});
    static void setAdPosition(int horizontal, int vertical);
    static void showAd();
    static void hideAd();
    // Sends an event as the network would ("LOADED", "LOADFAILED", "REWARDAPPROVEDINFO|5|coins" ...);
    // "LOADED" also makes the pending loads ready.
    static void simulateEvent(const std::string& ev);
    // The network's answer to one pending load: ready or not, then "LOADED" or "LOADFAILED".
    static void finishLoad(bool rewarded, bool ok);
    // The viewer closed the ad on screen: "HIDDEN".
    static void closed(bool rewarded);
};

struct StartApp {
    static inline bool initialized = false;
    static inline std::string appId;  // read from the progress store, never logged
    static void init();  // reads "StartAppID"
};

}  // namespace rt
