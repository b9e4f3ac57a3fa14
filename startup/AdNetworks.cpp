/*
 * Starts ironSource and AppLovin and turns button presses into SDK calls. When ApplovinMainMenu
 * starts, it becomes the current instance and the target of AppLovin's event sink, so the answers
 * to its loads and shows come back through onAppLovinEventReceived. An approved reward is parsed
 * there and passed to a subscriber list that belongs to the process and not to one component. The
 * configuration must be filled in before these components are made, since the AppLovin key is
 * copied in the constructor.
 */
#include "startup/AdNetworks.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "startup/AdIDs.h"
#include "startup/AdSdks.h"
#include "startup/Subscribers.h"

namespace rt {

namespace {
constexpr int kGifPanelScene = 2;  // build index both Back buttons load

// Over the screen the button is on, so the panel's exit (which unloads it) returns there.
void openGifPanel() {
    const BuildEntry* e = SceneManager::entry(kGifPanelScene);
    // A panel that is already loaded is left as it is; another additive load would stack a second
    // copy over the first.
    if (e && SceneManager::sceneByName(e->name)) {
        rt::Log::info("cross-promotion panel already open");
        return;
    }
    SceneManager::LoadSceneAsync(kGifPanelScene, LoadMode::Additive);
}

// The list is built on first use and shared by all ApplovinMainMenu objects, so a subscription
// stays in force when the component that sends the rewards is replaced.
Subscribers<double, const std::string&>& rewardSubs() {
    static Subscribers<double, const std::string&> s;
    return s;
}
}  // namespace

void IronSourceStart::Start() {
    IronSource::reportAppStarted();
    IronSource::setUseClientSideCallbacks(true);
    rt::Log::info("ironSource advertiser id: " + IronSource::getAdvertiserId());
    rt::Log::info("ironSource: validating the integration");
    IronSource::validateIntegration();
    rt::Log::info("engine: riot-titan desktop");
    rt::Log::info("ironSource: initialising");
    IronSource::setUserId("uniqueUserId");
    // A missing id becomes an empty string, which init takes as no key and leaves ironSource
    // uninitialised.
    IronSource::init(OrvAdSdk::AdIDs::orEmpty(OrvAdSdk::AdIDs::IronSourceId));
}

void IronSourceStart::OnApplicationPause(bool isPaused) {
    rt::Log::info(std::string("ironSource pause: ") + (isPaused ? "True" : "False"));
    IronSource::onApplicationPause(isPaused);
}

void IronSourceStart::Back() { openGifPanel(); }

ApplovinMainMenu::ApplovinMainMenu() : SDK_KEY(OrvAdSdk::AdIDs::orEmpty(OrvAdSdk::AdIDs::AppLovinId)) {}

void ApplovinMainMenu::Start() {
    bannershow_ = false;
    ApplovinMainMenu_ins = this;
    // The sink is static and can outlast this component, so it captures an ObjectRef and checks it
    // at each event instead of keeping a raw this.
    ObjectRef<ApplovinMainMenu> self = this;
    AppLovin::eventSink = [self](const std::string& ev) {
        if (auto* m = self.get()) m->onAppLovinEventReceived(ev);
    };
    if (!SDK_KEY.empty()) {
        AppLovin::setSdkKey(SDK_KEY);
        AppLovin::initializeSdk();
        AppLovin::setTestAdsEnabled("false");
        Scene* active = SceneManager::GetActiveScene();
        AppLovin::setUnityAdListener(active ? active->name : "");
        AppLovin::setRewardedVideoUsername("demo_user");
    }
    AppLovin::preloadInterstitial();
    AppLovin::loadRewardedInterstitial();
}

void ApplovinMainMenu::OnDestroy() {
    // Clears the sink only if this is still the current instance or there is none. If another
    // component has started since, the sink is already its own, and clearing it here would cut off
    // that component's events.
    if (ApplovinMainMenu_ins.get() == this || !ApplovinMainMenu_ins.get()) AppLovin::eventSink = nullptr;
}

void ApplovinMainMenu::ShowInterstitial() {
    Log("Showing interstitial ad");
    if (AppLovin::hasPreloadedInterstitial()) AppLovin::showInterstitial();
}

void ApplovinMainMenu::LoadRewardedInterstitial() { AppLovin::loadRewardedInterstitial(); }
void ApplovinMainMenu::ShowRewardedInterstitial() { AppLovin::showRewardedInterstitial(); }

// One button serves both steps: a press with no rewarded ad ready asks for a load, and a press
// once it is ready shows it. Loading does not lead to showing by itself.
void ApplovinMainMenu::PreloadOrShowRewardedInterstitial() {
    if (AppLovin::isIncentInterstitialReady()) {
        Log("Showing rewarded ad...");
        IsPreloadingRewardedVideo = false;
        ShowRewardedInterstitial();
    } else {
        Log("Preloading rewarded ad...");
        IsPreloadingRewardedVideo = true;
        LoadRewardedInterstitial();
    }
}

void ApplovinMainMenu::ShowBanner() {
    Log("Showing applovin banner ad");
    bannershow_ = true;
    // The side of the screen comes from the scene's AdsUtils, so without one there is nowhere to
    // put the banner and showAd is not reached.
    auto* utils = AdsUtils::instance.get();
    if (!utils) {
        Log("no banner placement in this scene");
        return;
    }
    switch (utils->GameBannerPositionObj) {
        case BannerPosition::BOTTOM: AppLovin::setAdPosition(AppLovin::kCenter, AppLovin::kBottom); break;
        case BannerPosition::TOP: AppLovin::setAdPosition(AppLovin::kCenter, AppLovin::kTop); break;
        default: return;
    }
    AppLovin::showAd();
}

void ApplovinMainMenu::hideBanner() {
    Log("hide applovin banner ad");
    bannershow_ = false;
    AppLovin::hideAd();
}

void ApplovinMainMenu::onAppLovinEventReceived(std::string ev) {
    Log(ev);
    // rfind at position 0 matches only at the start, so a reward text later in the event is not
    // taken for one.
    if (ev.find("REWARD") != std::string::npos && ev.rfind("REWARDAPPROVEDINFO|", 0) == 0) {
        // "REWARDAPPROVEDINFO|<amount>|<currency>"
        const size_t a = ev.find('|'), b = ev.find('|', a + 1);
        // For "REWARDAPPROVEDINFO|5|coins", a is 18 and b is 20, so the amount is "5" and the
        // currency "coins". Without a second bar the amount runs to the end and the currency is
        // empty.
        const std::string amount = ev.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        const std::string currency = b == std::string::npos ? "" : ev.substr(b + 1);
        double value = 0;
        auto r = std::from_chars(amount.data(), amount.data() + amount.size(), value);
        // from_chars succeeds on a leading number, so the end pointer is checked as well: "5x"
        // stops at the x and is refused. An empty amount fails through the error code.
        if (r.ec != std::errc() || r.ptr != amount.data() + amount.size()) {
            rt::Log::error("AppLovin reward amount is not a number: " + amount);
            return;
        }
        Log("Rewarded " + amount + " " + currency);
        rewardSubs().call(value, currency);
    }
    // A failed load ends the wait just as a finished one does.
    if (IsPreloadingRewardedVideo && (ev == "LOADED" || ev == "LOADFAILED")) IsPreloadingRewardedVideo = false;
}

void ApplovinMainMenu::Log(const std::string& message) { rt::Log::info(message); }

void ApplovinMainMenu::Back() { openGifPanel(); }

int ApplovinMainMenu::subscribeRewards(RewardHandler h) { return rewardSubs().subscribe(std::move(h)); }
void ApplovinMainMenu::unsubscribeRewards(int token) { rewardSubs().unsubscribe(token); }

}  // namespace rt
