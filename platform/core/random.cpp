// xoshiro256** seeded through splitmix64: fast, small state, reproducible everywhere.
#include "platform/core/random.h"

namespace rt {
namespace {
// Four shared words hold the generator's state: seeding fills them and each draw advances them, so
// a result depends on how many draws came before.
uint64_t s_[4];
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
uint64_t next() {
    uint64_t r = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0]; s_[3] ^= s_[1]; s_[1] ^= s_[2]; s_[0] ^= s_[3];
    s_[2] ^= t; s_[3] = rotl(s_[3], 45);
    return r;
}
struct Init { Init() { Random::seed(1); } } init_;
}  // namespace

void Random::seed(uint64_t s) {
    for (auto& v : s_) v = splitmix(s);
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first because the span can exceed int: -2000000000 to 2000000000 gives 4000000000.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    return int(int64_t(lo) + int64_t(next() % span));
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

// The top 24 bits convert to float exactly, and the largest, 16777215, divides to 1.
float Random::value() { return float(next() >> 40) / float((1ull << 24) - 1); }

}  // namespace rt
