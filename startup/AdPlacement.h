// Where a screen puts the ad layer: the banner while the screen lasts, an interstitial a
// moment after it opens, and the buttons that ask for a rewarded video (and what a watched
// one pays, bound in the scene). All go through the running AppLovin component, made with
// the ad manager when the splash ends; without one each call is logged and skipped.
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

enum class BannerUse { Leave = 0, Show = 1, Hide = 2 };
template <> struct EnumNames<BannerUse> { static constexpr std::array<const char*, 3> names{"Leave", "Show", "Hide"}; };

class AdPlacement final : public Component {
public:
    BannerUse banner = BannerUse::Leave;  // Show: from start until this screen goes
    float interstitialAfter = -1;         // seconds after start; < 0: none
    Event onRewarded;                     // once per video asked here and watched to its end
    ObjectRef<Text> status;               // says a video is still on its way, for 2 s

    void ShowBanner();
    void hideBanner();
    void ShowInterstitial();
    void PreloadOrShowRewardedInterstitial();
    void Back();
    void clearStatus();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(Describe<AdPlacement>& d) {
        d.field<&AdPlacement::banner>("banner");
        d.field<&AdPlacement::interstitialAfter>("interstitialAfter");
        d.field<&AdPlacement::onRewarded>("onRewarded");
        d.field<&AdPlacement::status>("status");
        d.handler<&AdPlacement::ShowBanner>("ShowBanner");
        d.handler<&AdPlacement::hideBanner>("hideBanner");
        d.handler<&AdPlacement::ShowInterstitial>("ShowInterstitial");
        d.handler<&AdPlacement::PreloadOrShowRewardedInterstitial>("PreloadOrShowRewardedInterstitial");
        d.handler<&AdPlacement::Back>("Back");
        d.handler<&AdPlacement::clearStatus>("clearStatus");
    }

private:
    int token_ = 0;          // reward subscription, 0 when none
    bool asked_ = false;     // a video asked from here is on screen
    bool bannerShown_ = false;
};

}  // namespace rt
