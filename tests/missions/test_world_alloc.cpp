// Steady frames of the world pieces allocate nothing: the armed laser firing and its bar
// shown and hidden, the blinking light, the sprite sheet, the spinning pickup and the
// destroyed-colour pulse, once warm.
#include "tests/support/counting_alloc.h"
#include "fixtures.h"
#include "missions/Change_Color.h"
#include "missions/FireLaser_Mine.h"
#include "platform/kits/LaserBeam.h"

namespace rt::test {
namespace {

TEST_F(MissionTest, WorldPiecesAllocateNothingInSteadyFrames) {
    ASSERT_NE(loadFixture("world.json"), nullptr);
    component<FireLaser_Mine>("Mine").startfirelaser();
    component<Change_Color>("Wreck").Set_Destroyed_Color();
    frames(120);
    const int shotsBefore = component<LaserBeam>("Mine/Emitter").shots;
    long before = g_allocs.load();
    frames(300);  // 1.9 s to 6.6 s: before the spawner's first interval
    EXPECT_EQ(g_allocs.load() - before, 0);
    EXPECT_GT(component<LaserBeam>("Mine/Emitter").shots, shotsBefore + 5) << "it kept firing";
}

}  // namespace
}  // namespace rt::test
