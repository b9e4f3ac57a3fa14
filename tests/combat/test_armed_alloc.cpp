// Guns in steady play allocate nothing: both shooters firing at the hero, their bullets drawn
// from the launchers' pools and ending on the hero's hit boxes, once the pools are warm.
#include "../brawl/fixtures.h"
#include "missions/ObjectiveHandler.h"
#include "platform/kits/WeaponLauncher.h"
#include "tests/support/counting_alloc.h"

namespace rt::test {
namespace {

TEST_F(BrawlTest, SteadyFiringAllocatesNothing) {
    ASSERT_NE(loadTestFile("combat/scenes/armed.json"), nullptr);
    frames(1);
    ObjectiveHandler::instance->InitObjeiveMech();
    at("Player").transform().setPosition({-6, 0, 4});  // within 20 m of the gunner, 26 m from the chaser
    auto& gun = component<WeaponLauncher>("Gunner/Gun/Muzzle");
    gun.InfinityAmmo = true;
    run(8);  // every pooled copy has flown and been parked a few times
    ASSERT_GT(gun.shots, 10);
    const int shots = gun.shots;
    const long before = g_allocs.load();
    frames(300);
    EXPECT_EQ(g_allocs.load() - before, 0);
    EXPECT_GT(gun.shots, shots + 5);
}

}  // namespace
}  // namespace rt::test
