// The seeded random source of the game: same seed, same run.
#pragma once

#include <cstdint>

namespace rt {

class Random {
public:
    static void seed(uint64_t s);
    // Integer in [lo, hi); an empty or inverted range gives lo.
    static int range(int lo, int hi);
    // Float in [lo, hi], both ends inclusive.
    static float range(float lo, float hi);
    static float value();  // [0, 1]
};

}  // namespace rt
