// Guns and blasts: the weapon kit's launcher (fire rate, magazine, reload, copies by template
// name), the standing and chasing shooters from their prefabs (range, facing, the 1 s fire
// requests, the "OfficerGun" shots, the gun shown at close range), the shooters' health on their
// bars, area explosions, props struck by blows and exploding objects.
#include <cmath>

#include "../brawl/fixtures.h"
#include "combat/EnemyShoot.h"
#include "combat/GenomeCollisionDetector.h"
#include "combat/HealthManager.h"
#include "combat/HulkTransformManager_AR.h"
#include "combat/MyExplosion.h"
#include "combat/ProbAI.h"
#include "combat/ShooterControler.h"
#include "combat/ShooterHealth.h"
#include "combat/damageGiver.h"
#include "missions/ObjectiveHandler.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/kits/WeaponBullet.h"
#include "platform/kits/WeaponDamage.h"
#include "platform/kits/WeaponLauncher.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/Image.h"

namespace rt::test {
namespace {

// Looks at top-level objects of the active scene only, and leaves out those already marked for
// destruction. Passing false for activeOnly also counts switched-off objects, which lets a test
// tell a destroyed copy from one that is merely hidden.
int countRoots(std::string_view name, bool activeOnly = true) {
    int n = 0;
    for (GameObject* r : SceneManager::GetActiveScene()->roots())
        n += r->name == name && !r->destroyRequested() && (!activeOnly || r->activeSelf());
    return n;
}

// Bullets in flight (pooled copies wait parked between their flights).
int flyingBullets() {
    int n = 0;
    // The name is matched together with its "(Clone)" suffix, so only copies are counted, and
    // flying() drops the parked ones that still sit among the roots.
    for (GameObject* r : SceneManager::GetActiveScene()->roots())
        if (auto* b = r->GetComponent<WeaponBullet>(); b && b->flying() && r->name == "bullet_normal(Clone)") ++n;
    return n;
}

// SetUp can be run again inside a test: the tests that loop over cases call fresh() and then
// SetUp() to get an untouched scene for each case.
struct Armed : BrawlTest {
    void SetUp() override {
        ASSERT_NE(loadTestFile("combat/scenes/armed.json"), nullptr);
        frames(1);
        ObjectiveHandler::instance->InitObjeiveMech();
    }
    void heroAt(Vec3 p) { at("Player").transform().setPosition(p); }
    WeaponLauncher& gunnerGun() { return component<WeaponLauncher>("Gunner/Gun/Muzzle"); }
    WeaponLauncher& shooterGun() { return component<WeaponLauncher>("Shooter/Gun/Muzzle"); }
    // The bar's fill stands in for the shooter's health: 1 is full and each counted hit takes off
    // a fifth, so one hit reads 0.8.
    float fill(const char* shooter) { return component<Image>(std::string(shooter) + "/HealthBar/Fill").fillAmount(); }
    int enemiesLeft() { return ObjectiveHandler::instance->Enemies; }
};

// Asks for a shot in every frame for 3.2 s and keeps the times at which Shoot() accepted, so the
// launcher's own timing decides the list.
TEST_F(Armed, LauncherKeepsItsFireRateEmptiesItsMagazineAndReloads) {
    WeaponLauncher& gun = component<WeaponLauncher>("Stand/Launcher");
    std::vector<float> shotAt;
    const double t0 = Time::time();
    for (int i = 0; i < int(3.2f / kDt); ++i) {
        // The shot is tried before the frame advances, which is why the first accepted one is at
        // time 0.
        if (gun.Shoot()) shotAt.push_back(float(Time::time() - t0));
        frames(1);
    }
    // Three rounds 0.25 s apart, a 1 s reload from the last, three more, another reload.
    const std::vector<float> want{0, 0.25f, 0.5f, 1.5f, 1.75f, 2.0f, 3.0f};
    ASSERT_EQ(shotAt.size(), want.size());
    // The launcher is only asked once per frame, so a shot may come up to one frame after it is
    // due; the extra hundredth absorbs rounding.
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(shotAt[k], want[k], 1.01f * kDt) << k;
    // The shot at 3.0 s is the first of the third magazine. The loop ends at 3.2 s, before the
    // next one is due at 3.25 s, so two of three rounds remain.
    EXPECT_TRUE(gun.Reloading || gun.Ammo == 2);

    // Infinite ammunition never reloads.
    gun.InfinityAmmo = true;
    gun.FireRate = 0;
    run(0.3f);  // past the interval of the last shot
    int shots = 0;
    // The frame advances in the loop header, after each attempt. Ten attempts must give at least
    // nine shots, far more than the three-round magazine could supply without a reload.
    for (int i = 0; i < 10; ++i, frames(1)) shots += gun.Shoot();
    EXPECT_GE(shots, 9);
    EXPECT_FALSE(gun.Reloading);
}

TEST_F(Armed, LauncherSpawnsHitTaggedCopiesNamedAfterTheTemplateThatEndByContactOrAge) {
    WeaponLauncher& gun = component<WeaponLauncher>("Stand/Launcher");
    gun.BulletsPerShot = 3;
    gun.InfinityAmmo = true;
    ASSERT_TRUE(gun.Shoot());
    EXPECT_TRUE(on("Stand/Launcher/Flash")) << "muzzle flash with the shot";
    EXPECT_EQ(Audio::playCount("sfx/gunshot"), 1u);
    int flying = 0;
    for (GameObject* r : SceneManager::GetActiveScene()->roots()) {
        auto* b = r->GetComponent<WeaponBullet>();
        // Skips everything that is not a copy in flight, so the checks below apply to the three
        // bullets of this shot and to no parked copy.
        if (r->name != "bullet_normal(Clone)" || !b || !b->flying()) continue;
        ++flying;
        EXPECT_TRUE(r->CompareTag("Hit"));
        EXPECT_NE(r->GetComponent<damageGiver>(), nullptr) << "the template's damage travels with the copy";
        // Both forward vectors have length 1, so a dot product of 1 means the bullet points
        // exactly the way the launcher does, with no spread among the three.
        EXPECT_NEAR(dot(r->transform().forward(), at("Stand/Launcher").transform().forward()), 1.0f, 1e-4f);
    }
    EXPECT_EQ(flying, 3);
    run(0.1f);
    EXPECT_FALSE(on("Stand/Launcher/Flash"));
    // The wall 6 m ahead stops them in about 0.2 s, long before their 0.5 s are up.
    run(0.25f);
    EXPECT_EQ(flyingBullets(), 0);

    // Fired away from the wall, they last their lifetime.
    at("Stand/Launcher").transform().setRotation(Quat::euler(0, 180, 0));
    gun.BulletsPerShot = 1;
    ASSERT_TRUE(gun.Shoot());
    // 0.45 s is just short of the 0.5 s lifetime, so the bullet must still fly; the further 0.1 s
    // below brings it to 0.55 s, past the end.
    run(0.45f);
    EXPECT_EQ(flyingBullets(), 1);
    run(0.1f);
    EXPECT_EQ(flyingBullets(), 0);
}

TEST_F(Armed, CopiesFlyThroughTheLayersTheLauncherIgnores) {
    // The crowd stands 2 m ahead of the gun, the wall 6 m: a bullet reaches it in about 0.08 or 0.25 s.
    struct Case { int ignore; float endsBy; bool aliveAt; float at; };
    // With nothing ignored the bullet must be gone by 0.15 s, having met the crowd at about 0.08
    // s. With Enemy ignored it must still fly at 0.15 s, beyond the crowd, and be gone by 0.35 s,
    // after the wall at about 0.25 s.
    for (Case c : {Case{0, 0.15f, false, 0}, Case{Physics::layerMask({"Enemy"}), 0.35f, true, 0.15f}}) {
        SCOPED_TRACE(c.ignore);
        fresh();
        SetUp();
        WeaponLauncher& gun = component<WeaponLauncher>("Stand/Launcher");
        gun.IgnoreLayers = c.ignore;
        ASSERT_TRUE(gun.Shoot());
        if (c.aliveAt > 0) {
            run(c.at);
            EXPECT_EQ(flyingBullets(), 1) << "through the crowd";
        }
        // Runs only the time left until endsBy: the full 0.15 s in the first case, where at is 0,
        // and 0.35 - 0.15 = 0.2 s in the second.
        run(c.endsBy - c.at);
        EXPECT_EQ(flyingBullets(), 0);
    }
}

TEST_F(Armed, ABulletHurtsTheHeroThroughItsHitBoxes) {
    HealthManager& hero = component<HealthManager>("Player");
    const int before = hero.hp;
    heroAt({0, 0, -16});  // between the gun and the wall, behind the crowd the gun shoots through
    component<WeaponLauncher>("Stand/Launcher").IgnoreLayers = Physics::layerMask({"Enemy"});
    ASSERT_TRUE(component<WeaponLauncher>("Stand/Launcher").Shoot());
    run(0.3f);
    // The exact difference matters: a bullet counted by two hit boxes would take 14 and fail here.
    EXPECT_EQ(hero.hp, before - 7);
    EXPECT_EQ(flyingBullets(), 0);
}

// Each frame in range asks for a shot that comes 1 s later. The hero is in range from the start
// until 2 s, so the shots run from about 1 s to about 3 s, the last of them after he has moved out
// to 21 m.
TEST_F(Armed, StandingShooterFiresFromOneSecondInRangeUntilOneSecondAfter) {
    WeaponLauncher& gun = gunnerGun();
    gun.FireRate = 0;  // every request a shot, to see the requests
    gun.InfinityAmmo = true;
    Animator& anim = component<Animator>("Gunner");
    heroAt({-20, 0, 19});  // 19 m to the north
    std::vector<int> shotFrames;
    int last = gun.shots;
    for (int i = 0; i < int(4 / kDt); ++i) {
        if (i == int(2 / kDt)) heroAt({-20, 0, 21});
        frames(1);
        if (gun.shots != last) shotFrames.push_back(i);
        last = gun.shots;
    }
    ASSERT_FALSE(shotFrames.empty());
    EXPECT_NEAR(shotFrames.front() * kDt, 1.0f, 1.5f * kDt);
    EXPECT_NEAR(shotFrames.back() * kDt, 3.0f, 1.5f * kDt);
    // A frame is listed once however far the counter rose in it, so the list is as long as the
    // span from first to last only if no frame in between went without a shot.
    EXPECT_EQ(int(shotFrames.size()), shotFrames.back() - shotFrames.front() + 1) << "one request per frame";
    EXPECT_TRUE(anim.GetBool("Shoot")) << "never lowered";
    const Vec3 f = at("Gunner").transform().forward();
    EXPECT_NEAR(f.z, 1.0f, 1e-3f) << "turned to the hero about the vertical only";
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

TEST_F(Armed, AWeaponIndexOutsideTheListOrAnEmptyEntryFiresNothing) {
    EnemyShoot& es = component<EnemyShoot>("Gunner");
    WeaponLauncher& gun = gunnerGun();
    es.WeaponLists.push_back({});
    // Index 1 is the empty entry just pushed, 2 lies past the end and -1 before the start. The
    // valid index 0 comes last, which shows that the refused calls left the gun able to fire.
    for (int index : {-1, 1, 2, 0}) {
        SCOPED_TRACE(index);
        es.CurrentWeapon = index;
        const int before = gun.shots;
        es.LaunchWeapon();
        EXPECT_EQ(gun.shots - before, index == 0 ? 1 : 0);
    }
}

// The shooter is first kept beyond its stopping distance, where the gun stays hidden, then the
// hero is moved to 6 m and five seconds of firing are watched frame by frame.
TEST_F(Armed, ChasingShooterShowsItsGunAtCloseRangeAndShootsLateInOfficerGun) {
    WeaponLauncher& gun = shooterGun();
    gun.FireRate = 0;
    gun.InfinityAmmo = true;
    ShooterControler& sc = component<ShooterControler>("Shooter");
    Animator& anim = component<Animator>("Shooter");
    heroAt({10, 0, 0});  // 10 m: chasing, beyond the 7 m stopping distance
    frames(2);
    EXPECT_FALSE(sc.canPunch);
    EXPECT_FALSE(on("Shooter/Gun"));
    heroAt({14, 0, 0});  // 6 m
    int fires = 0, shots = 0, last = gun.shots;
    float prevRate = sc.rate;
    for (int i = 0; i < int(5 / kDt); ++i) {
        // Must be read before frames(1): the animator may move to another state or time during the
        // frame, and the checks below would then judge a shot by the wrong one.
        const AnimatorStateInfo s = anim.GetCurrentAnimatorStateInfo(0);  // what the frame step sees
        frames(1);
        ASSERT_EQ(on("Shooter/Gun"), sc.canPunch);
        // rate climbs until a Fire trigger falls due and then starts over, so a drop between two
        // frames counts as one trigger.
        if (sc.rate < prevRate) ++fires;
        prevRate = sc.rate;
        if (gun.shots != last) {
            ++shots;
            EXPECT_TRUE(s.IsName("OfficerGun"));
            EXPECT_GT(s.normalizedTime, 0.6f);
        }
        last = gun.shots;
    }
    EXPECT_TRUE(sc.canPunch);
    // 5 / 1.1 is about 4.5, cut to 4, so three to five triggers pass.
    EXPECT_NEAR(fires, int(5 / 1.1f), 1) << "a Fire trigger every firerate seconds";
    EXPECT_GE(shots, fires) << "shots in each OfficerGun";
    EXPECT_NEAR(sc.m_Yaw, 0.0f, 1.0f) << "one frame's turn once facing the hero";
}

// The limit is exclusive: at exactly 15 m a hit leaves the bar, the reaction and the sound
// untouched, while at 14.9 m all three respond.
TEST_F(Armed, ShooterHealthStepsOfAFifthOnlyWithinFifteenMetres) {
    ShooterHealth& h = component<ShooterHealth>("Gunner");
    Animator& anim = component<Animator>("Gunner");
    heroAt({-20, 0, 15});
    h.EnemyHealth();
    EXPECT_EQ(fill("Gunner"), 1.0f) << "15 m: ignored";
    EXPECT_FALSE(anim.GetBool("Hit"));
    EXPECT_EQ(Audio::playCount("sfx/hit"), 0u);

    heroAt({-20, 0, 14.9f});
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        h.EnemyHealth();
        EXPECT_TRUE(anim.GetBool("Hit")) << "reaction, not death";
        EXPECT_FALSE(component<EnemyShoot>("Gunner").dead);
        EXPECT_TRUE(on("Gunner/HealthBar"));
        frames(1);
    }
    EXPECT_GT(fill("Gunner"), 0.0f) << "five fifths leave a sliver in single precision";
    EXPECT_EQ(Audio::playCount("sfx/hit"), 5u);
    run(2.1f);
    EXPECT_FALSE(on("Gunner/HealthBar")) << "hidden 2 s after the last hit";
}

// Five hits leave a sliver on the bar, so it takes a sixth to kill. All six land without a frame
// between them, and the death flag, animator and enemy count must already be right before the next
// frame.
TEST_F(Armed, TheSixthHitKillsReportsOnceAndTheBodyGoesFiveSecondsLater) {
    heroAt({-20, 0, 5});
    const int left = enemiesLeft();
    for (int k = 0; k < 6; ++k) component<ShooterHealth>("Gunner").EnemyHealth();
    EnemyShoot& es = component<EnemyShoot>("Gunner");
    EXPECT_TRUE(es.dead);
    EXPECT_TRUE(component<Animator>("Gunner").GetBool("Dead"));
    EXPECT_EQ(enemiesLeft(), left - 1);
    // The removed component and the gun are looked up only after a frame has passed, while the
    // body itself stays, which keeps the es reference usable for the second Die().
    frames(1);
    EXPECT_EQ(at("Gunner").GetComponent<ShooterHealth>(), nullptr) << "removed by the killing hit";
    EXPECT_EQ(GameObject::FindAny("Gunner/Gun"), nullptr) << "the gun destroyed with the death";
    es.Die();  // a second death changes nothing
    EXPECT_EQ(enemiesLeft(), left - 1);
    run(4.9f);
    EXPECT_TRUE(on("Gunner"));
    run(0.2f);
    EXPECT_FALSE(on("Gunner"));
}

TEST_F(Armed, TheLargeFormKillsAChasingShooterAtOnceButNotAStandingOne) {
    // The flag is static, so the shooters see the large form without the hero having to change.
    // Both are hit from 10 m, inside the 15 m within which hits count.
    HulkTransformManager_AR::isHulk = true;
    heroAt({10, 0, 0});
    component<ShooterHealth>("Shooter").EnemyHealth();
    EXPECT_TRUE(component<ShooterControler>("Shooter").dead);
    EXPECT_FALSE(on("Shooter/Gun"));
    heroAt({-10, 0, 0});
    component<ShooterHealth>("Gunner").EnemyHealth();
    EXPECT_FALSE(component<EnemyShoot>("Gunner").dead);
    EXPECT_NEAR(fill("Gunner"), 0.8f, 1e-6f);
}

TEST_F(Armed, AFistEnteringTheShooterCountsAsAHit) {
    heroAt({-20, 0, 3});
    at("Fist").transform().setPosition(at("Gunner").transform().position() + Vec3{0, 1, 0});
    // Frames of 0.02 s give the physics time to notice the overlap. The fist stays inside for
    // several of them, yet 0.8 allows just one hit: entering counts, staying does not.
    Engine::runFrames(3, 0.02f);
    EXPECT_NEAR(fill("Gunner"), 0.8f, 1e-6f);
}

struct Blast : MissionTest {
    void SetUp() override {
        ASSERT_NE(loadTestFile("combat/scenes/blast.json"), nullptr);
        frames(1);
        ObjectiveHandler::instance->InitObjeiveMech();
    }
    // Delay and layers are set on the copy after it is created, so they only work if MyExplosion
    // reads them no earlier than the next frame. Call this between frames, and run at least one
    // before checking results.
    MyExplosion* blast(Vec3 at, float delay = 0) {
        GameObject* b = GameObject::Instantiate(*SceneManager::GetActiveScene()->prefab("Blast"), at, Quat::identity());
        auto* e = b->GetComponent<MyExplosion>();
        e->ExplosionDelay = delay;
        e->DetectLayer = Physics::layerMask({"Prop"});
        return e;
    }
    static Rigidbody& body(std::string_view path) { return component<Rigidbody>(path); }
};

TEST_F(Blast, BlowsAfterItsDelayPushingByFalloffOnItsLayersOnly) {
    blast({0, 0, 0}, 0.5f);
    run(0.45f);
    EXPECT_EQ(body("Crate").velocity().length(), 0.0f);
    EXPECT_EQ(countRoots("Blast(Clone)"), 1);
    run(0.1f);
    EXPECT_EQ(countRoots("Blast(Clone)"), 0) << "removed after the blast";
    // 5 m out of 10: half of 1000 away from the blast, half that again upwards; one 0.02 s step of it.
    const Vec3 v = body("Crate").velocity();
    EXPECT_NEAR(v.x, 500 * 0.02f, 0.05f);
    EXPECT_NEAR(v.y, 250 * 0.02f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
    EXPECT_GT(body("Crate").angularVelocity().length(), 0.0f);
    // 100 is a tenth of the full 1000, which the same linear falloff gives at 9 m out of 10.
    EXPECT_NEAR(body("Far").velocity().z, 100 * 0.02f, 0.05f);
    EXPECT_EQ(body("Other").velocity().length(), 0.0f) << "not on the blast's layers";
}

TEST_F(Blast, DamagesEveryKindOfTargetInReach) {
    at("Player").transform().setPosition({-3, 0, 6});  // the shooter's hits count only near the hero
    blast({0, 0, 0});
    frames(2);
    EXPECT_EQ(component<WeaponDamage>("Barrel").HP, 5);
    EXPECT_TRUE(component<HealthManager>("Enemy").defeatReported()) << "a hit box near the rim still dies at once";
    EXPECT_NEAR(component<Image>("Guard/BarHolder/Fill").fillAmount(), 0.8f, 1e-6f);
    // The second blast finishes the barrel: its effect stays, the barrel goes.
    blast({0, 0, 0});
    frames(2);
    EXPECT_EQ(GameObject::FindAny("Barrel"), nullptr);
    EXPECT_EQ(countRoots("Smoke(Clone)"), 1);
}

TEST_F(Blast, KnocksACopyOffAKinematicCarPartAndSwitchesThePartOff) {
    blast({0, 0, 0});
    frames(1);
    // The delay of 0 lets the blast go off in the frame before; these 0.02 s frames then step the
    // physics so that the loose copy picks up speed.
    Engine::runFrames(2, 0.02f);
    EXPECT_FALSE(on("Door"));
    GameObject* copy = GameObject::Find("Door(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_GT(copy->GetComponent<Rigidbody>()->velocity().length(), 1.0f);
    run(5.1f);
    // Inactive copies are counted too, so a copy that was only switched off would fail.
    EXPECT_EQ(countRoots("Door(Clone)", false), 0) << "gone 5 s later";
}

TEST_F(Blast, ApplyDamageTakesHitPointsAndRemovesWithItsEffectOnce) {
    WeaponDamage& wd = component<WeaponDamage>("Barrel");
    struct Case { int amount; int hp; bool dead; };
    // The cases build on each other on one barrel: 25 takes 30 to 5, the next 25 takes 5 to -20
    // and marks it dead, and the last call changes nothing. Hit points are not clamped at zero.
    for (Case c : {Case{-5, 30, false}, Case{25, 5, false}, Case{25, -20, true}, Case{25, -20, true}}) {
        SCOPED_TRACE(c.amount);
        wd.ApplyDamage(c.amount);
        EXPECT_EQ(wd.HP, c.hp);
        EXPECT_EQ(wd.dead, c.dead);
    }
    frames(1);
    EXPECT_EQ(GameObject::FindAny("Barrel"), nullptr);
    // Two calls were made at or below zero hit points or leading there, but only the one that
    // killed may leave an effect.
    EXPECT_EQ(countRoots("Smoke(Clone)"), 1);
}

TEST_F(Blast, PropsFlyByTheBlowsTable) {
    struct Case { const char* prop; const char* by; const char* tag; float force; };
    // The force depends on the blow's name and tag. The Kick and HammerJump rows expect the same
    // force the prop starts with, so it is the RightHand and RightFoot rows that prove the value
    // is replaced.
    for (Case c : {Case{"Bin", "RightHand", "Hit", 100}, Case{"Bin", "Kick", "Hit", 500}, Case{"Tree", "RightFoot", "Hit", 10},
                   Case{"Tree", "Hammer", "HammerJump", 50}, Case{"Bin", "Stick", "Untagged", 0}}) {
        SCOPED_TRACE(std::string(c.prop) + " by " + c.by);
        fresh();
        SetUp();
        EXPECT_EQ(component<ProbAI>(c.prop).force, std::string(c.prop) == "Tree" ? 50.0f : 500.0f);
        GameObject& blow = at("Blow");
        // The reference is taken before the rename because a later lookup of "Blow" would no
        // longer find the object; fresh() and SetUp() bring the name back for the next case.
        blow.name = c.by;
        blow.tag = c.tag;
        blow.transform().setPosition(at(c.prop).transform().position());
        Engine::runFrames(2, 0.02f);
        Rigidbody& rb = body(c.prop);
        // An untagged blow must leave the prop kinematic, so there is no speed or sound to check.
        if (c.force == 0) {
            EXPECT_TRUE(rb.isKinematic);
            continue;
        }
        EXPECT_FALSE(rb.isKinematic);
        EXPECT_EQ(component<ProbAI>(c.prop).force, c.force);
        // The blow's up (y) and forward (+x, turned 90 degrees) axes, each by force, over one step.
        const Vec3 v = rb.velocity();
        // The tolerance is 5% of the expected speed plus a small constant: for force 100 that is 2
        // m/s, give or take 0.101.
        EXPECT_NEAR(v.x, c.force * 0.02f, 0.02f * c.force * 0.05f + 1e-3f);
        EXPECT_NEAR(v.y, c.force * 0.02f, 0.02f * c.force * 0.05f + 1e-3f);
        EXPECT_GT(rb.angularVelocity().length(), 0.0f);
        run(0.15f);
        EXPECT_TRUE(component<AudioSource>(c.prop).isPlaying()) << "hit sound 0.1 s after the blow";
    }
}

TEST_F(Blast, TheHeroRunningIntoAGasBottleBlowsItUpAndItGoesHalfASecondLater) {
    at("Player").transform().setPosition({0, 0, -26.2f});
    Engine::runFrames(2, 0.02f);
    EXPECT_EQ(countRoots("Boom(Clone)"), 1);
    // The hero is still at the bottle in the second physics frame, so a count of one also shows
    // that lasting contact does not set off another explosion.
    EXPECT_EQ(Audio::playCount("sfx/explosion"), 1u);
    EXPECT_TRUE(on("Bottle"));
    run(0.5f);
    EXPECT_FALSE(on("Bottle"));
}

}  // namespace
}  // namespace rt::test
