// Coin rewards, mission unlocking and the level-list rule over the progress store.
#include "gameplay/Progress.h"

#include <algorithm>
#include <limits>
#include <string>

#include "gameplay/ProgressKeys.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"

namespace rt::progress {

// Index 0 earns 100, index 3 earns 100 + 450 = 550, and the last rewarded index, 9, earns 1450.
int32_t missionReward(int32_t index) {
    if (index < 0 || index >= kRewardedMissions) {
        Log::info("no mission reward for mission index " + std::to_string(index));
        return 0;
    }
    return 100 + 150 * index;
}

int32_t addCoins(int32_t amount) {
    using Lim = std::numeric_limits<int32_t>;
    // Widened before adding so the sum cannot overflow: 2147483647 stored plus 100 is clamped back
    // to 2147483647.
    int64_t sum = int64_t(Prefs::GetInt(keys::coins)) + amount;
    auto stored = int32_t(std::clamp<int64_t>(sum, Lim::min(), Lim::max()));
    Prefs::SetInt(keys::coins, stored);
    return stored;
}

void unlockMissions(int64_t count) {
    // Capped first so the narrowing cast below cannot wrap a huge count to a negative one.
    count = std::min<int64_t>(count, std::numeric_limits<int32_t>::max());
    if (Prefs::GetInt(keys::Tank1) < count) Prefs::SetInt(keys::Tank1, int32_t(count));
}

void applyLevelOpenRule() {
    int index = SceneManager::GetActiveScene()->buildIndex;
    // In scene index 2, a stored 1 becomes 2, while a stored 3 fails 3 < 3 and stays.
    if (int64_t(Prefs::GetInt(keys::LevelOpen)) < int64_t(index) + 1) Prefs::SetInt(keys::LevelOpen, index);
}

}  // namespace rt::progress
