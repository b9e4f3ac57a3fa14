/*
 * Plays the ad networks' part on desktop by polling the AppLovin flags and turning them into
 * visible UI. Update starts an answer for a waiting load, then sync compares the showing flags
 * with what is on screen and switches what differs, and last the rewarded countdown runs. The
 * close handlers go the other way: they tell AppLovin that the ad closed, ask for the next one and
 * call sync themselves.
 */
#include "startup/AdStandIns.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/files/names.h"
#include "platform/host/host.h"
#include "platform/net/download.h"
#include "platform/ui/RectTransform.h"
#include "startup/AdNetworks.h"
#include "startup/AdSdks.h"
#include "startup/MyGifHandler.h"
#include "startup/UniGifImage.h"

namespace rt {

// The bool doubles as the index: loading_[0] is the interstitial, loading_[1] the rewarded video.
// The flag keeps Update from starting a second answer for the same kind while this one waits. A
// failed download leaves picture_ null, so the next load tries again.
Sequence AdStandIns::answerLoad(bool rewarded) {
    loading_[rewarded] = true;
    if (!picture_) {
        auto d = Download::start(creativeUrl, DownloadOptions::picture().askedBy(*this));
        co_await until([&] { return d->done(); });
        if (d->ok()) picture_ = std::make_shared<Texture>(d->picture());
        else Log::info("ad stand-in: no picture for the ads: " + d->error());
    }
    // Comes on top of the download: a 2 s fetch with loadSeconds 0.5 answers after about 2.5 s, a
    // picture already held after 0.5 s.
    co_await waitRealtime(loadSeconds);
    loading_[rewarded] = false;
    AppLovin::finishLoad(rewarded, picture_ != nullptr);
}

void AdStandIns::showPicture(Image* img) {
    if (!img || !picture_) return;
    img->sprite = AssetRef<Texture>{"ad picture", picture_};
    img->setEnabled(true);
}

void AdStandIns::Update() {
    if (AppLovin::interstitialLoading && !loading_[0]) StartSequence(answerLoad(false));
    if (AppLovin::rewardedLoading && !loading_[1]) StartSequence(answerLoad(true));
    // Goes before the countdown, because sync sets videoLeft_ and clears paid_ when a video opens;
    // the subtraction below then works on this showing's time.
    sync();
    if (!rewardedOn_ || paid_) return;
    // The video plays on real time: a menu may have stopped the game's clock.
    videoLeft_ -= Time::unscaledDeltaTime();
    // Rounded up, so 4.98 shows 5, 0.2 shows 1 and 0 appears only at the end. The max covers a
    // long frame that overshoots: -1.4 would round to -1.
    const int second = std::max(0, int(std::ceil(videoLeft_)));
    if (second != shownSecond_) {
        shownSecond_ = second;
        if (auto* t = countdown.get()) t->text = std::to_string(second);
    }
    if (videoLeft_ > 0) return;
    // From here on Update returns early, so one showing pays once. With the default fields the
    // event reads REWARDAPPROVEDINFO|100|coins.
    paid_ = true;
    setActive(rewardedDone, true, "rewardedDone");
    if (auto* t = countdown.get()) t->gameObject().SetActive(false);
    AppLovin::simulateEvent("REWARDAPPROVEDINFO|" + std::to_string(rewardAmount) + "|" + rewardCurrency);
}

void AdStandIns::sync() {
    if (GameObject* b = banner.get()) {
        // Centred at the edge the placement asks for, also when a banner already showing is
        // placed again at the other edge (the main menu's sits at the top, mission selection's
        // at the bottom, clear of its title).
        if (AppLovin::bannerVisible)
            if (auto* r = b->GetComponent<RectTransform>()) {
                const float y = AppLovin::bannerY == AppLovin::kTop ? 1.0f : 0.0f;
                if (r->anchorMin != Vec2{0.5f, y} || r->anchorMax != Vec2{0.5f, y} || r->pivot != Vec2{0.5f, y}) {
                    r->anchorMin = r->anchorMax = {0.5f, y};
                    r->pivot = {0.5f, y};
                }
            }
        if (b->activeSelf() != AppLovin::bannerVisible) {
            b->SetActive(AppLovin::bannerVisible);
            // A display plays only while it is on screen.
            auto* icon = bannerIcon.get();
            auto* gifs = MyGifHandler::instance.get();
            // A GIF is picked only while the icon has none, so later showings keep the first one.
            if (AppLovin::bannerVisible && icon && gifs && !icon->MyGif)
                if (auto gif = gifs->GetRandomGif(icon)) icon->DisplayMyGif(gif);
        }
    }
    if (interstitialOn_ != AppLovin::interstitialShowing) {
        interstitialOn_ = AppLovin::interstitialShowing;
        if (interstitialOn_) showPicture(interstitialPicture.get());
        setActive(interstitial, interstitialOn_, "interstitial");
    }
    // The countdown is reset only at the moment of opening. A shownSecond_ of -1 matches no real
    // label, so the first one gets written. With videoSeconds at 0 or less, the Update that opens
    // the video also pays.
    if (rewardedOn_ != AppLovin::rewardedShowing) {
        rewardedOn_ = AppLovin::rewardedShowing;
        if (rewardedOn_) {
            showPicture(rewardedPicture.get());
            videoLeft_ = videoSeconds > 0 ? videoSeconds : 0;
            shownSecond_ = -1;
            paid_ = false;
            setActive(rewardedDone, false, "rewardedDone");
            if (auto* t = countdown.get()) t->gameObject().SetActive(true);
        }
        setActive(rewarded, rewardedOn_, "rewarded");
    }
}

void AdStandIns::OnBannerClick() {
    if (auto* icon = bannerIcon.get(); icon && icon->MyGif) icon->OnClick();
    else if (isValidPackageName(promotedPackage)) Host::OpenStorePage(promotedPackage);
}

// A call with no interstitial showing ends at the guard. sync runs here and not just in the next
// Update, so a close and a new showing within one frame still count as two changes.
void AdStandIns::CloseInterstitial() {
    if (!AppLovin::interstitialShowing) return;
    AppLovin::closed(false);
    AppLovin::preloadInterstitial();  // the next one, as the network's SDK does
    sync();
}

void AdStandIns::OnInterstitialClick() {
    if (isValidPackageName(promotedPackage)) Host::OpenStorePage(promotedPackage);
    CloseInterstitial();
}

void AdStandIns::InterstitialBack() {
    CloseInterstitial();
    if (auto* m = ApplovinMainMenu::ApplovinMainMenu_ins.get()) m->Back();
    else Log::warning("ad stand-in: no AppLovin component for Back");
}

// Closing pays nothing itself: the reward went out in Update when the time ran down, and paid_
// tells that case from an early close.
void AdStandIns::CloseRewarded() {
    if (!AppLovin::rewardedShowing) return;
    if (!paid_) Log::info("rewarded video closed before its end: no reward");
    AppLovin::closed(true);
    AppLovin::loadRewardedInterstitial();
    sync();
}

void AdStandIns::describe(Describe<AdStandIns>& d) {
    d.field<&AdStandIns::banner>("banner");
    d.field<&AdStandIns::interstitial>("interstitial");
    d.field<&AdStandIns::rewarded>("rewarded");
    d.field<&AdStandIns::rewardedDone>("rewardedDone");
    d.field<&AdStandIns::bannerIcon>("bannerIcon");
    d.field<&AdStandIns::interstitialPicture>("interstitialPicture");
    d.field<&AdStandIns::rewardedPicture>("rewardedPicture");
    d.field<&AdStandIns::countdown>("countdown");
    d.field<&AdStandIns::creativeUrl>("creativeUrl");
    d.field<&AdStandIns::promotedPackage>("promotedPackage");
    d.field<&AdStandIns::loadSeconds>("loadSeconds");
    d.field<&AdStandIns::videoSeconds>("videoSeconds");
    d.field<&AdStandIns::rewardAmount>("rewardAmount");
    d.field<&AdStandIns::rewardCurrency>("rewardCurrency");
    d.handler<&AdStandIns::OnBannerClick>("OnBannerClick");
    d.handler<&AdStandIns::OnInterstitialClick>("OnInterstitialClick");
    d.handler<&AdStandIns::CloseInterstitial>("CloseInterstitial");
    d.handler<&AdStandIns::InterstitialBack>("InterstitialBack");
    d.handler<&AdStandIns::CloseRewarded>("CloseRewarded");
}

}  // namespace rt
