// The progress a won mission earns: its coin reward, the missions it unlocks and the
// level-list entry, applied to the progress store; and the heroes the player owns.
#pragma once

#include <cstdint>

namespace rt::progress {

inline constexpr int kRewardedMissions = 10;  // indices 0..9 have a reward
inline constexpr int kArenas = 3;             // entries of the level list

// 100 + 150 x index for indices 0..9; 0 (with a log line) for any other index.
int32_t missionReward(int32_t index);
// Adds to the stored "coins", saturating at the 32-bit limits. Returns the stored value.
int32_t addCoins(int32_t amount);
// Raises the stored "Tank1" to count; it is never lowered.
void unlockMissions(int64_t count);
// "LevelOpen" becomes the active scene's build index when it is below that index + 1; after
// an arena of the level list (all are fought in the gameplay scene, whose index says nothing
// of which), the arena's number + 1 instead, so winning arena k opens entry k + 1.
void applyLevelOpenRule();

inline constexpr int kMaxHeroes = 31;  // one bit of "HeroesOwned" each
// Hero 0 is owned from the start; others once bought. False for an index outside 0..30.
bool heroOwned(int hero);
// Stores the purchase of hero (0..30) for good; other indices are logged and ignored.
void ownHero(int hero);

}  // namespace rt::progress
