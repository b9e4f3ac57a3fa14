// Steady frames of a mission allocate nothing: the countdown label, the objective fades,
// the guide arrow, the intro camera and the physics of the enemy groups, once warm.
#include <atomic>

#include "tests/support/counting_alloc.h"
#include "fixtures.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "missions/ObjectiveHandler.h"

namespace rt::test {
namespace {

TEST_F(MissionTest, SteadyFramesOfAMissionAllocateNothing) {
    struct Case { const char* file; int mission; };
    for (Case c : {Case{"countdown.json", 0}, Case{"duel.json", 1}}) {
        SCOPED_TRACE(c.file);
        fresh();
        GlobalScripts::CurrLevelIndex = c.mission;
        ASSERT_NE(loadFixture(c.file), nullptr);
        GameManager::instance->timer = -1e9f;
        frames(120);
        long before = g_allocs.load();
        frames(300);
        EXPECT_EQ(g_allocs.load() - before, 0);
    }
    // The gameplay scene in mission 3, after its intro, fading to its second objective: the
    // fade to black and back allocate nothing; the one frame at full black that switches the
    // next objective's checkpoint on (its trigger joins the physics world) is left out.
    fresh();
    GlobalScripts::CurrLevelIndex = 2;
    ASSERT_NE(loadScene6(), nullptr);
    GameManager::instance->timer = -1e9f;
    run(4);
    ObjectiveHandler::instance->Progressed();
    frames(2);
    long fading = 0;
    for (int i = 0; i < 300 && ObjectiveHandler::instance->fadeIn; ++i) {
        long before = g_allocs.load();
        frames(1);
        if (ObjectiveHandler::instance->fadeIn) fading += g_allocs.load() - before;
    }
    EXPECT_TRUE(ObjectiveHandler::instance->fadeOut);
    long before = g_allocs.load();
    frames(300);
    EXPECT_EQ(fading + g_allocs.load() - before, 0);
    EXPECT_FALSE(ObjectiveHandler::instance->fading);
}

}  // namespace
}  // namespace rt::test
