// What the desktop ad networks put on screen, drawn by our UI on the ad manager's own canvas
// (it outlives scene loads): the banner strip with a cross-promotion GIF, the full-screen
// interstitial with a close and a Back that opens the cross-promotion panel, and the rewarded
// video, a countdown that pays its reward once when it runs to the end. The ads' pictures
// come from creativeUrl (a file of the assets folder unless the configuration names an
// address), fetched in the background, so answering a load never holds up a frame.
#pragma once

#include <memory>
#include <string>

#include "platform/core/describe.h"
#include "platform/core/sequence.h"
#include "platform/core/texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rt {

class UniGifImage;

class AdStandIns final : public Component {
public:
    // The ad manager's canvas, scene-set.
    ObjectRef<GameObject> banner, interstitial, rewarded, rewardedDone;
    ObjectRef<UniGifImage> bannerIcon;            // plays a cached cross-promotion GIF
    ObjectRef<Image> interstitialPicture, rewardedPicture;
    ObjectRef<Text> countdown;                    // whole seconds left of the video

    std::string creativeUrl = "HouseAd.png";      // the ads' picture: http(s) or a file of the assets folder
    std::string promotedPackage;                  // the store page a tap on an ad opens
    float loadSeconds = 0.5f;                     // real seconds the network takes to answer a load, >= 0
    float videoSeconds = 5;                       // real seconds of the rewarded video, > 0
    int rewardAmount = 100;                       // what a watched video is worth
    std::string rewardCurrency = "coins";

    void OnBannerClick();
    void OnInterstitialClick();
    void CloseInterstitial();
    void InterstitialBack();  // closes it and opens the cross-promotion panel
    void CloseRewarded();     // before the end: no reward

    void Update() override;

    static void describe(Describe<AdStandIns>& d);

private:
    Sequence answerLoad(bool rewarded);
    void sync();
    void showPicture(Image* img);
    std::shared_ptr<Texture> picture_;  // fetched once, shared by the two ads
    bool loading_[2] = {false, false};  // an answer on its way: interstitial, rewarded
    bool interstitialOn_ = false, rewardedOn_ = false;
    float videoLeft_ = 0;               // real seconds
    int shownSecond_ = -1;              // the countdown's last label
    bool paid_ = false;                 // this showing's reward went out
};

}  // namespace rt
