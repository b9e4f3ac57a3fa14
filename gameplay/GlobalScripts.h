// State shared between scenes in memory for one run of the app: the current mission.
// Never stored; every app start begins at 4 (the value before a mission is chosen).
#pragma once

#include <cstdint>

namespace rt {

struct GlobalScripts {
    // 0-based mission index (mission 1 is 0). Set by mission selection, raised by 1 on
    // every win, wrapped to 0 above 4 by the next-mission confirmation.
    static inline int32_t CurrLevelIndex = 4;
    // The level list's arena being fought (1 to 3): its entry scene sets it, the chained duel
    // stages that arena, a win opens the next entry. 0 in the missions: the arena's win and
    // mission selection's opening clear it.
    static inline int32_t CurrArena = 0;

    // The level list's arena is being fought: the duel mission (index 1) with an arena chosen.
    // An arena is its duel alone, none of the mission's other set pieces.
    static bool arenaFought() { return CurrArena >= 1 && CurrLevelIndex == 1; }
};

}  // namespace rt
