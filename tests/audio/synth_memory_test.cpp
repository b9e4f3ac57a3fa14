// What playing a song asks of memory: it plays in the game near its resident high-water mark,
// so it must never be held (or made) whole.
// Its own binary: it replaces the global allocator to follow the bytes live.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/GameSounds.h"
#include "platform/audio/synth.h"

namespace {

std::atomic<long> g_live{0}, g_peak{0};

std::atomic<long> g_news{0};

void* take(size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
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

TEST(SynthMemory, ASongStreamsInAFewHundredKilobytesAndItsBlocksAllocateNothing) {
    // The whole loop as 16-bit stereo would be 3.7-5.3 MB, and several times that to make: a
    // stream holds its voices and echo lines only, and renders each block in place.
    rt::registerGameSounds();
    for (const char* name : {"music/level", "music/menu"}) {
        SCOPED_TRACE(name);
        const long base = g_live.load();
        g_peak = base;
        auto stream = rt::synth::openSong(name);
        ASSERT_TRUE(stream);
        const long opened = g_live.load() - base;
        EXPECT_LT(opened, 512 * 1024);
        std::vector<float> block(2 * 1024);
        const long news = g_news.load();
        const size_t loop = rt::synth::framesOf(name);
        float peak = 0;
        for (size_t done = 0; done < 2 * loop; done += 1024) {  // two passes, over the seam
            stream->render(block.data(), 1024);
            for (float x : block) peak = std::max(peak, std::fabs(x));
        }
        EXPECT_EQ(g_news.load() - news, 0) << "no allocation in the device's callback";
        EXPECT_LT(g_peak.load() - base, 600 * 1024);
        EXPECT_NEAR(peak, 0.89f, 0.02f) << "the master's peak";
    }
}
