// The progress a won mission earns: its coin reward, the missions it unlocks and the
// level-list entry, applied to the progress store.
#pragma once

#include <cstdint>

namespace rt::progress {

inline constexpr int kRewardedMissions = 10;  // indices 0..9 have a reward

// 100 + 150 x index for indices 0..9; 0 (with a log line) for any other index.
int32_t missionReward(int32_t index);
// Adds to the stored "coins", saturating at the 32-bit limits. Returns the stored value.
int32_t addCoins(int32_t amount);
// Raises the stored "Tank1" to count; it is never lowered.
void unlockMissions(int64_t count);
// "LevelOpen" becomes the active scene's build index when it is below that index + 1.
void applyLevelOpenRule();

}  // namespace rt::progress
