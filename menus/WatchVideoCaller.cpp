// The watched-video reward count.
#include "menus/WatchVideoCaller.h"

#include <limits>
#include <string>

#include "gameplay/Progress.h"
#include "gameplay/ProgressKeys.h"
#include "platform/prefs/prefs.h"

namespace rt {

void WatchVideoCaller::increasetext(const Object*, const void*) {
    // Saturates rather than wrapping to a negative total.
    constexpr int kMax = std::numeric_limits<int>::max();
    rewardamount = rewardamount > kMax - kRewardPerVideo ? kMax : rewardamount + kRewardPerVideo;
    Prefs::SetInt(keys::TotalEarning, rewardamount);
    const int32_t now = progress::addCoins(kRewardPerVideo);
    if (auto* t = coinsText.get()) t->text = std::to_string(now);
}

}  // namespace rt
