// State shared between scenes in memory for one run of the app: the current mission.
// Never stored; every app start begins at 4 (the value before a mission is chosen).
#pragma once

#include <cstdint>

namespace rt {

struct GlobalScripts {
    // 0-based mission index (mission 1 is 0). Set by mission selection, raised by 1 on
    // every win, wrapped to 0 above 4 by the next-mission confirmation.
    static inline int32_t CurrLevelIndex = 4;
};

}  // namespace rt
