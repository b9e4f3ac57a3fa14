// The ad networks' start-up: ironSource (app start, pause notifications), AppLovin
// (interstitials, rewarded interstitials, the banner at the scene's position), and the
// scene's banner placement. Keys come from the configuration and are never logged. Both
// Back buttons open the cross-promotion panel (build index 2) over the screen they are on.
#pragma once

#include <functional>
#include <string>

#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

// Keeps no state per object. What Start sets lives in IronSource's statics, so a second component
// starting would run the same setup over the same state.
class IronSourceStart final : public Component {
public:
    static inline std::string uniqueUserId = "demo-user-0001";
    void Start() override;
    void OnApplicationPause(bool isPaused) override;
    void Back();
    static void describe(Describe<IronSourceStart>& d) {
        d.handler<&IronSourceStart::Back>("Back");
        d.staticField<&IronSourceStart::uniqueUserId>("uniqueUserId");
    }
};

enum class BannerPosition { BOTTOM = 0, TOP = 1 };
enum class BIGBannerPosition { LEFT = 0, RIGHT = 1 };
// The names stand in value order: index 0 is BOTTOM and index 1 is TOP. A new enumerator needs its
// name at the matching index and a larger array size.
template <> struct EnumNames<BannerPosition> { static constexpr std::array<const char*, 2> names{"BOTTOM", "TOP"}; };
template <> struct EnumNames<BIGBannerPosition> { static constexpr std::array<const char*, 2> names{"LEFT", "RIGHT"}; };

class AdsUtils final : public Component {
public:
    // Set by Start, so it is null until a placement has started, and the last one started wins.
    // ApplovinMainMenu::ShowBanner reads it and shows no banner when it is null.
    static inline ObjectRef<AdsUtils> instance;
    // A scene that sets nothing gets its banner at the bottom.
    BannerPosition GameBannerPositionObj = BannerPosition::BOTTOM;
    BIGBannerPosition GameBIGBannerPositionObj = BIGBannerPosition::LEFT;
    static inline std::string BannerPos, BigBannerPos;
    void Start() override { instance = this; }
    static void describe(Describe<AdsUtils>& d) {
        d.staticField<&AdsUtils::BannerPos>("BannerPos");
        d.staticField<&AdsUtils::BigBannerPos>("BigBannerPos");
        d.field<&AdsUtils::GameBannerPositionObj>("GameBannerPositionObj");
        d.field<&AdsUtils::GameBIGBannerPositionObj>("GameBIGBannerPositionObj");
        d.staticField<&AdsUtils::instance>("instance");
    }
};

// Fronts the process-wide AppLovin state for one component. Only the key copy, the title and
// status references and two flags belong to the object; readiness and what is on screen are kept
// in AppLovin's statics.
class ApplovinMainMenu final : public Component {
public:
    // The component that started last; AdPlacement sends its requests through it. Null before the
    // first Start, so callers check it.
    static inline ObjectRef<ApplovinMainMenu> ApplovinMainMenu_ins;
    std::string SDK_KEY;  // copied from the configuration on construction; never logged
    ObjectRef<Text> RewardedVideoButtonTitle, StatusText;
    // Set when PreloadOrShowRewardedInterstitial asks for a load, and cleared by "LOADED",
    // "LOADFAILED" or its next show. A direct LoadRewardedInterstitial call leaves it unchanged.
    bool IsPreloadingRewardedVideo = false;

    ApplovinMainMenu();
    bool bannershow() const { return bannershow_; }
    void Start() override;
    void OnDestroy() override;
    void ShowInterstitial();
    void LoadRewardedInterstitial();
    void ShowRewardedInterstitial();
    void PreloadOrShowRewardedInterstitial();
    void ShowBanner();
    void hideBanner();
    void onAppLovinEventReceived(std::string ev);
    void Log(const std::string& message);
    void Back();

    // Told of every approved reward (amount, currency), in subscription order.
    using RewardHandler = std::function<void(double amount, const std::string& currency)>;
    // The handler is kept in a static list that no component clears, so a subscriber must keep its
    // token and unsubscribe, or capture something it can check, as AdPlacement does with its
    // ObjectRef.
    static int subscribeRewards(RewardHandler h);  // a token for unsubscribeRewards
    static void unsubscribeRewards(int token);

    // SDK_KEY is left out of the description, so the key is not exposed as a field here.
    static void describe(Describe<ApplovinMainMenu>& d) {
        d.field<&ApplovinMainMenu::RewardedVideoButtonTitle>("RewardedVideoButtonTitle");
        d.field<&ApplovinMainMenu::StatusText>("StatusText");
        d.handler<&ApplovinMainMenu::ShowInterstitial>("ShowInterstitial");
        d.handler<&ApplovinMainMenu::LoadRewardedInterstitial>("LoadRewardedInterstitial");
        d.handler<&ApplovinMainMenu::ShowRewardedInterstitial>("ShowRewardedInterstitial");
        d.handler<&ApplovinMainMenu::PreloadOrShowRewardedInterstitial>("PreloadOrShowRewardedInterstitial");
        d.handler<&ApplovinMainMenu::ShowBanner>("ShowBanner");
        d.handler<&ApplovinMainMenu::hideBanner>("hideBanner");
        d.handler<&ApplovinMainMenu::onAppLovinEventReceived>("onAppLovinEventReceived");
        d.handler<&ApplovinMainMenu::Back>("Back");
        d.staticField<&ApplovinMainMenu::ApplovinMainMenu_ins>("ApplovinMainMenu_ins");
    }

private:
    // Records the last request, not what is on screen: ShowBanner sets it before it looks for a
    // placement. AppLovin::bannerVisible holds the SDK's side.
    bool bannershow_ = false;
};

// Has no state or behaviour of its own, and its empty describe exposes no fields or handlers.
class Banners final : public Component {
public:
    static void describe(Describe<Banners>&) {}
};

}  // namespace rt
