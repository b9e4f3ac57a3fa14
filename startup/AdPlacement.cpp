/*
 * Carries one screen's ad requests to the running ApplovinMainMenu, looked up afresh by network()
 * at each call, and pays for watched videos. Showing a video sets asked_, and the subscription
 * made in OnEnable answers a reward only while that mark is set.
 */
#include "startup/AdPlacement.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "startup/AdNetworks.h"
#include "startup/AdSdks.h"

namespace rt {

namespace {
ApplovinMainMenu* network(const char* what) {
    auto* m = ApplovinMainMenu::ApplovinMainMenu_ins.get();
    if (!m) Log::info(std::string("ads: no ad manager running; ") + what + " skipped");
    return m;
}
}  // namespace

void AdPlacement::Start() {
    if (banner == BannerUse::Show) ShowBanner();
    else if (banner == BannerUse::Hide) hideBanner();
    if (interstitialAfter >= 0) Invoke("ShowInterstitial", interstitialAfter);
}

void AdPlacement::OnEnable() {
    // A token that is still held means the subscription exists; subscribing again would overwrite
    // it and leave the first one impossible to remove.
    if (token_ != 0) return;
    ObjectRef<AdPlacement> self = this;
    token_ = ApplovinMainMenu::subscribeRewards([self](double, const std::string&) {
        auto* p = self.get();
        // Rewards reach all subscribed placements, so asked_ picks the one that showed the video.
        // It is cleared before the invoke so that a handler asking for another video keeps its new
        // mark.
        if (!p || !p->asked_) return;
        p->asked_ = false;
        p->onRewarded.invoke();
    });
}

void AdPlacement::OnDisable() {
    if (token_ != 0) ApplovinMainMenu::unsubscribeRewards(token_);
    token_ = 0;
}

void AdPlacement::OnDestroy() {
    // The banner belongs to the screen that placed it.
    if (bannerShown_) hideBanner();
}

void AdPlacement::ShowBanner() {
    if (auto* m = network("banner")) {
        m->ShowBanner();
        bannerShown_ = true;
    }
}

void AdPlacement::hideBanner() {
    bannerShown_ = false;
    if (auto* m = network("banner")) m->hideBanner();
}

void AdPlacement::ShowInterstitial() {
    if (auto* m = network("interstitial")) m->ShowInterstitial();
}

void AdPlacement::PreloadOrShowRewardedInterstitial() {
    auto* m = network("rewarded video");
    if (!m) return;
    m->PreloadOrShowRewardedInterstitial();
    // The call returns nothing, so the SDK state tells whether it showed a video or only began
    // loading one.
    asked_ = AppLovin::rewardedShowing;
    if (!asked_) {
        if (auto* t = status.get()) {
            t->setKey("ads.videoLoading");
            t->gameObject().SetActive(true);
            Invoke("clearStatus", 2);
        }
    }
}

void AdPlacement::clearStatus() {
    if (auto* t = status.get()) t->gameObject().SetActive(false);
}

void AdPlacement::Back() {
    if (auto* m = network("cross-promotion panel")) m->Back();
}

}  // namespace rt
