// Counts the rewards of watched videos: each reward event adds 100 to this component's running
// total (starting from the scene's value), stores the total as "TotalEarning" and pays the
// player the 100 coins.
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

class WatchVideoCaller final : public Component {
public:
    static constexpr int kRewardPerVideo = 100;

    int rewardamount = 0;     // the running total; the scene's value to begin with
    ObjectRef<Text> cointext;
    ObjectRef<Text> coinsText;  // the screen's coin count, refreshed after a reward

    // The reward event, in the shape event sources call (sender, event data); both unused.
    void increasetext(const Object* sender, const void* eventData);
    void increasetext() { increasetext(nullptr, nullptr); }
    void showvideo() {}       // the button that asks for a video; the video itself is the ad layer's

    static void describe(Describe<WatchVideoCaller>& d) {
        d.field<&WatchVideoCaller::rewardamount>("rewardamount");
        d.field<&WatchVideoCaller::cointext>("cointext");
        d.field<&WatchVideoCaller::coinsText>("coinsText");
        d.handler<static_cast<void (WatchVideoCaller::*)()>(&WatchVideoCaller::increasetext)>("increasetext");
        d.handler<&WatchVideoCaller::showvideo>("showvideo");
    }
};

}  // namespace rt
