// What making a music loop asks of memory at its peak. The loops are made at scene load, when
// the game is near its resident high-water mark: a bus of the loop's length too many is 5-11 MB.
// Its own binary: it replaces the global allocator to follow the bytes live.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/audio/synth.h"

namespace {

std::atomic<long> g_live{0}, g_peak{0};

void* take(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    long now = g_live.fetch_add(long(malloc_usable_size(p)), std::memory_order_relaxed) + long(malloc_usable_size(p));
    long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}

void give(void* p) {
    if (!p) return;
    g_live.fetch_sub(long(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

void* operator new(size_t n) { return take(n); }
void* operator new[](size_t n) { return take(n); }
void operator delete(void* p) noexcept { give(p); }
void operator delete(void* p, size_t) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete[](void* p, size_t) noexcept { give(p); }

TEST(SynthMemory, AMusicLoopIsMadeInAFewTimesItsOwnSize) {
    // The clip itself (16-bit stereo) plus a float stereo mix and one float bus for the echo
    // come to about 3.3 times the clip; a further bus of the loop's length passes 4.
    for (const char* name : {"music/level", "music/menu"}) {
        SCOPED_TRACE(name);
        rt::AudioClip clip;
        g_peak = g_live.load();
        const long base = g_live.load();
        ASSERT_TRUE(rt::synth::synthesize(name, clip));
        const double clipBytes = double(clip.samples.size() * sizeof(int16_t));
        ASSERT_GT(clipBytes, 3e6) << "a loop of 20 s or more";
        EXPECT_LT(double(g_peak.load() - base), 4.0 * clipBytes);
    }
}
