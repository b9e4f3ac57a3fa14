// Coin rewards, mission unlocking and the level-list rule over the progress store.
#include "gameplay/Progress.h"

#include <algorithm>
#include <limits>
#include <string>

#include "gameplay/GlobalScripts.h"
#include "gameplay/ProgressKeys.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"

namespace rt::progress {

int32_t missionReward(int32_t index) {
    if (index < 0 || index >= kRewardedMissions) {
        Log::info("no mission reward for mission index " + std::to_string(index));
        return 0;
    }
    // Index 0 pays 100, index 1 pays 250.
    return 100 + 150 * index;
}

int32_t addCoins(int32_t amount) {
    using Lim = std::numeric_limits<int32_t>;
    // Summed in 64 bits so the clamp sees the true total: 2147483600 plus 100 stores 2147483647
    // instead of overflowing.
    int64_t sum = int64_t(Prefs::GetInt(keys::coins)) + amount;
    auto stored = int32_t(std::clamp<int64_t>(sum, Lim::min(), Lim::max()));
    Prefs::SetInt(keys::coins, stored);
    return stored;
}

void unlockMissions(int64_t count) {
    // Capped first, so the narrowing cast below cannot change the value.
    count = std::min<int64_t>(count, std::numeric_limits<int32_t>::max());
    if (Prefs::GetInt(keys::Tank1) < count) Prefs::SetInt(keys::Tank1, int32_t(count));
}

void applyLevelOpenRule() {
    if (int arena = GlobalScripts::CurrArena; arena >= 1 && arena <= kArenas) {
        // Winning arena 1 opens 2; the last arena has no successor, so the minimum holds it at
        // kArenas.
        const int open = std::min(arena + 1, kArenas);
        if (Prefs::GetInt(keys::LevelOpen) < open) Prefs::SetInt(keys::LevelOpen, open);
        return;
    }
    int index = SceneManager::GetActiveScene()->buildIndex;
    // Stored values up to index become index and higher ones stay, so replaying an earlier scene
    // takes nothing back.
    if (int64_t(Prefs::GetInt(keys::LevelOpen)) < int64_t(index) + 1) Prefs::SetInt(keys::LevelOpen, index);
}

bool heroOwned(int hero) {
    if (hero == 0) return true;
    if (hero < 0 || hero >= kMaxHeroes) return false;
    // One bit per hero: a stored 3 means heroes 0 and 1.
    return (uint32_t(Prefs::GetInt(keys::HeroesOwned)) >> hero) & 1u;
}

void ownHero(int hero) {
    if (hero < 0 || hero >= kMaxHeroes) {
        Log::warning("no hero " + std::to_string(hero) + " to own");
        return;
    }
    // Bit 0 is set along with the new hero's, so gaining hero 1 from a stored 0 gives 3.
    const uint32_t bits = uint32_t(Prefs::GetInt(keys::HeroesOwned)) | (1u << hero) | 1u;
    Prefs::SetInt(keys::HeroesOwned, int32_t(bits));
}

}  // namespace rt::progress
