// Steady animation frames allocate nothing: parameters set, transitions fired and blended,
// poses sampled and rigs posed on memory reserved when the characters were made.
#include <gtest/gtest.h>

#include <atomic>

#include "tests/support/counting_alloc.h"
#include "fixtures.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/object.h"

using namespace rt;
using namespace rt::test;

TEST_F(AnimTest, SteadyFramesAllocateNothing) {
    std::vector<Animator*> crowd;
    for (int i = 0; i < 100; ++i) {
        Animator* a = animator("Brawler", i % 2 ? "brawler" : "fighter");
        a->gameObject().AddComponent<HumanoidRig>();
        crowd.push_back(a);
    }
    auto drive = [&](int frame) {
        for (size_t i = 0; i < crowd.size(); ++i) {
            Animator* a = crowd[i];
            a->SetFloat("speed", float((frame + int(i)) % 120) / 120.0f);
            if ((frame + int(i)) % 50 == 0) a->SetTrigger("Bodyhit");
            (void)a->GetCurrentAnimatorStateInfo(0).IsName("Firststate");
        }
        Engine::frame(kFrame);
    };
    for (int f = 0; f < 60; ++f) drive(f);  // warm up
    long before = g_allocs.load();
    ASSERT_GT(before, 0) << "the counting allocator is in place";
    for (int f = 60; f < 360; ++f) drive(f);
    EXPECT_EQ(g_allocs.load() - before, 0);
}
