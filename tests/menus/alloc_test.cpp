// Idle menu frames allocate nothing: the three menu screens and the start-up screen after
// their first frames, with the turntables turning and the unlock lists refreshed each frame.
#include <gtest/gtest.h>

#include <atomic>

#include "tests/support/counting_alloc.h"
#include "fixtures.h"

namespace rt::test {

TEST_F(MenusTest, IdleMenuFramesAllocateNothing) {
    for (int index : {0, 4, 5, 6}) {
        SCOPED_TRACE(index);
        long atLoad = g_allocs;
        load(index);
        ASSERT_GT(g_allocs, atLoad) << "the counter sees allocations";
        // First frames: starts, first log lines, first lookups, and a menu's moment for an
        // interstitial (0.6 s in).
        frames(index == 0 ? 10 : 60);
        long before = g_allocs;
        frames(index == 0 ? 120 : 300);  // the start-up screen moves on after 3 s
        EXPECT_EQ(g_allocs - before, 0);
    }
}

}  // namespace rt::test
