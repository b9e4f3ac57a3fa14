// The world pieces as Scene 6 places them: bound, and working on the real hero and camera.
#include "combat/HealthManager.h"
#include "fixtures.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "missions/LevelIntro.h"
#include "missions/Spawner.h"
#include "missions/camracontrol.h"
#include "platform/core/log.h"
#include "platform/kits/LaserBeam.h"
#include "platform/render/camera.h"

namespace rt::test {
namespace {

TEST_F(MissionTest, WorldPiecesAreBoundAndWorkOnTheRealHero) {
    GlobalScripts::CurrLevelIndex = 6;  // mission 7: the supply drop
    ASSERT_NE(loadScene6(), nullptr);
    GameManager::instance->timer = -1e9f;  // no periodic advertisement stopping the clock
    frames(1);
    // Past the opening shot: while a cut-scene camera has the screen the hero takes no damage.
    component<LevelIntro>("Missions/Groups/Mission7/Intro").EndIt();
    frames(1);
    EXPECT_EQ(Log::errorCount(), 0u);

    GameObject& cam = at("Camera2");
    for (const char* z : {"WorldPieces/CameraZones/Inner", "WorldPieces/CameraZones/Outer"})
        EXPECT_EQ(component<camracontrol>(z).Camra.get(), &cam) << z;
    auto& spawner = component<Spawner>("Missions/Groups/Mission7/SupplyDrop");
    ASSERT_NE(spawner.ObjectSpawn.get(), nullptr);
    EXPECT_TRUE(spawner.isActiveAndEnabled());

    // The hero walks between the cell blocks: the near range; back out: the far one.
    GameObject& hero = at("Player");
    auto moveHero = [&](Vec3 p) {
        hero.transform().setPosition(p);
        Engine::runFrames(3, 0.02f);
    };
    moveHero({0, 0.1f, 17});
    EXPECT_EQ(cam.GetComponent<Camera>()->farClipPlane, 50);
    moveHero({0, 0.1f, 12.5f});
    EXPECT_EQ(cam.GetComponent<Camera>()->farClipPlane, 100);

    // The hammer pickup hands over the scene's hammer.
    moveHero({-7, 0.1f, -11});
    EXPECT_TRUE(GameManager::instance->Player_Hammer->activeSelf());

    // The hint post prompts on a bump.
    moveHero({7, 0.1f, -11.7f});
    EXPECT_NE(text("UiCanvas/UIPanel/Prompt/PromptText").find("The hammer"), std::string::npos);

    // Through the mine: armed at the first zone, a single last shot at the second.
    // Every shot that stops at the hero takes the beam's damage off its health.
    auto& beam = component<LaserBeam>("WorldPieces/LaserMine/Emitter");
    auto& health = component<HealthManager>("Player");
    const int hpBefore = health.hp;
    moveHero({-14.5f, 0.1f, -16});
    EXPECT_TRUE(beam.AutoFire);
    run(1);
    EXPECT_GT(beam.shots, 0);
    EXPECT_EQ(beam.lastHit.get() ? beam.lastHit->transform().parent()->transform().parent() : nullptr, &hero)
        << "the beam stops at the hero's hit box";
    EXPECT_EQ(hpBefore - health.hp, beam.shots * beam.Damage);
    moveHero({-9.5f, 0.1f, -16});
    EXPECT_FALSE(beam.AutoFire);

    // Mission 7's supply drop: a crate at the spawner's first interval of game time.
    run(20);
    EXPECT_GE(spawner.spawned, 1);
}

}  // namespace
}  // namespace rt::test
