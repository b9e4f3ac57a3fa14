// Hit points through hit boxes: melee hits in the physics world, the re-hit guard per hit
// box, the large form's one-blow kills, bullets by name, knock-back, the hero's death and
// the defeat reported once.
#include "combat/FightingPed.h"
#include "combat/HealthManager.h"
#include "combat/HitBoxEnemy.h"
#include "combat/HulkTransformManager_AR.h"
#include "gameplay/GameManager.h"
#include "missions/ObjectiveHandler.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/Image.h"
#include "tests/missions/fixtures.h"

namespace rt::test {
namespace {

// The case loops below call fresh() and SetUp() again by hand, so whatever a case relies on is
// prepared in SetUp and not in a constructor.
struct Health : MissionTest {
    void SetUp() override {
        ASSERT_NE(loadTestFile("combat/scenes/combat.json"), nullptr);
        frames(1);
        ObjectiveHandler::instance->InitObjeiveMech();
        GameManager::instance->timer = -1e9f;
    }
    HealthManager& enemy() { return component<HealthManager>("Enemy"); }
    HealthManager& hero() { return component<HealthManager>("Hero"); }
    int enemiesLeft() { return ObjectiveHandler::instance->Enemies; }
    // The fist passes through a hit box as a punch would: in for a few physics steps, then out.
    void strike(const char* hitBox) {
        // The fist is set in place, not moved there, so the boxes it would cross on the way are
        // not hit. A strike takes six steps of 0.02 s, 0.12 s in all, which counts in the timings
        // below.
        at("Fist").transform().setPosition(at(hitBox).transform().position());
        Engine::runFrames(3, 0.02f);
        at("Fist").transform().setPosition({0, 20, 0});
        Engine::runFrames(3, 0.02f);
    }
    // A copy of the bullet template, named as its spawner names it, flying at the enemy's body.
    void shoot(const std::string& name) {
        // At 20 units a second the ten steps cover 4 units, from z -2 to z 2 if nothing stops the
        // bullet, so it has time to pass the enemy at z 0.
        GameObject* b = GameObject::Instantiate(*SceneManager::GetActiveScene()->prefab("Bullet"), {0, 1, -2}, Quat::identity());
        b->name = name;
        b->GetComponent<Rigidbody>()->setVelocity({0, 0, 20});
        Engine::runFrames(10, 0.02f);
    }
    static int rootsNamed(const char* name) {
        int n = 0;
        // An object already marked for destruction can still be among the roots, so it is not
        // counted.
        for (GameObject* r : SceneManager::GetActiveScene()->roots()) n += r->name == name && !r->destroyRequested();
        return n;
    }
};

TEST_F(Health, ThreeMeleeHitsOfHalfTheHealthDefeatAnEnemy) {
    strike("Enemy/Head");
    EXPECT_EQ(enemy().hp, 50);
    EXPECT_FLOAT_EQ(component<Image>("Enemy/BarHolder/Bar").fillAmount(), 0.5f);
    EXPECT_TRUE(on("Enemy/BarHolder")) << "the floating bar shows";
    EXPECT_TRUE(triggered("Enemy", "Bodyhit"));
    EXPECT_EQ(Audio::playCount("sfx/punch1") + Audio::playCount("sfx/punch2"), 1u);
    // This also outlasts the 1.5 s guard of the head, or the second strike would be refused.
    run(2.1f);
    EXPECT_FALSE(on("Enemy/BarHolder")) << "and hides 2 s later";

    strike("Enemy/Head");
    EXPECT_EQ(enemy().hp, 0);
    EXPECT_FLOAT_EQ(component<Image>("Enemy/BarHolder/Bar").fillAmount(), 0.0f);
    EXPECT_FALSE(triggered("Enemy", "Dead")) << "still standing at 0";
    EXPECT_FALSE(on("UiCanvas/UIPanel/DeafeatEnemy"));
    run(1.6f);

    strike("Enemy/Head");
    EXPECT_TRUE(triggered("Enemy", "Dead"));
    EXPECT_EQ(animatorInt("Enemy", "type"), 2) << "the small form's death";
    EXPECT_TRUE(on("UiCanvas/UIPanel/DeafeatEnemy"));
    EXPECT_TRUE(component<FightingPed>("Enemy").dead);
    EXPECT_EQ(enemiesLeft(), 1) << "one defeat reported";
    EXPECT_EQ(enemy().hp, -50);
    run(3.8f);  // the death came in the strike's first step, 0.1 s before its end
    EXPECT_TRUE(on("Enemy"));
    run(0.15f);
    EXPECT_FALSE(on("Enemy")) << "removed 4 s after its death";
}

TEST_F(Health, EachHitBoxTakesOneHitPerGuardTime) {
    struct Case { const char* second; int hp; };
    for (Case c : {Case{"Enemy/Head", 50}, Case{"Enemy/Body", 0}}) {
        SCOPED_TRACE(c.second);
        fresh();
        SetUp();
        strike("Enemy/Head");
        run(1);
        // The second strike lands about 1.12 s after the first, within the guard of 1.5 s. The
        // head refuses it and 50 stays, while the body has a guard of its own and takes the other
        // 50.
        strike(c.second);
        EXPECT_EQ(enemy().hp, c.hp);
    }
}

TEST_F(Health, ADefeatIsReportedOnceHoweverOftenTheBodyIsHit) {
    enemy().hp = 0;
    strike("Enemy/Head");
    EXPECT_TRUE(triggered("Enemy", "Dead"));
    // Hidden by hand, so that a second report would show by the panel coming back.
    at("UiCanvas/UIPanel/DeafeatEnemy").SetActive(false);
    // Long enough for the guard, short enough for the enemy to be still there, as it is removed 4
    // s after its death.
    run(1.6f);
    strike("Enemy/Body");
    EXPECT_TRUE(triggered("Enemy", "Dead")) << "the death plays each time";
    enemy().OnHit();
    EXPECT_TRUE(triggered("Enemy", "Dead"));
    EXPECT_EQ(enemiesLeft(), 1);
    EXPECT_FALSE(on("UiCanvas/UIPanel/DeafeatEnemy")) << "the panel shows for the first death only";
    EXPECT_TRUE(enemy().defeatReported());
}

TEST_F(Health, TheLargeFormKillsWithTheFirstAcceptedHit) {
    HulkTransformManager_AR::isHulk = true;
    strike("Enemy/Body");
    EXPECT_EQ(enemy().hp, 0);
    EXPECT_EQ(animatorInt("Enemy", "type"), 1);
    EXPECT_TRUE(triggered("Enemy", "Dead"));
    EXPECT_FALSE(triggered("Enemy", "Bodyhit"));
    EXPECT_EQ(enemiesLeft(), 1);

    // Hits on the hero's hit boxes are never instant.
    strike("Hero/Chest");
    EXPECT_EQ(hero().hp, 50);
}

TEST_F(Health, BulletsHitOnlyWhenTheyAreCopiesOfTheBulletTemplates) {
    struct Case { const char* name; bool hits; };
    // Each refused name misses in one point: no (Clone) suffix, no _normal, or a capital B.
    for (Case c : {Case{"bullet_normal(Clone)", true}, Case{"bullet_normal spider(Clone)", true},
                   Case{"bullet_normal 1(Clone)", true}, Case{"bullet_normal", false}, Case{"bullet(Clone)", false},
                   Case{"Bullet_normal(Clone)", false}}) {
        SCOPED_TRACE(c.name);
        fresh();
        SetUp();
        shoot(c.name);
        EXPECT_EQ(enemy().hp, c.hits ? 70 : 100);
        EXPECT_EQ(Audio::playCount("sfx/gunhit"), c.hits ? 1u : 0u);
        EXPECT_EQ(rootsNamed("Spark(Clone)"), c.hits ? 1 : 0) << "the hit effect at the contact";
        Vec3 p = at("Enemy").transform().position();
        // The bullet flies towards +z but a hit enemy ends at z -1, so the place comes from
        // Hittransform and not from the push of the bullet.
        EXPECT_NEAR(distance(p, c.hits ? Vec3{0, 1, -1} : Vec3{0, 1, 0}), 0, 1e-4f) << "knocked back to Hittransform";
        if (c.hits) {
            run(0.55f);
            EXPECT_EQ(rootsNamed("Spark(Clone)"), 0) << "the effect lasts 0.5 s";
        }
    }
}

TEST_F(Health, TheHeroSpentAndHitAgainFailsTheMissionTwoSecondsLaterOnce) {
    hero().hp = 0;
    strike("Hero/Chest");
    EXPECT_TRUE(triggered("Hero", "Dead"));
    run(1.6f);
    strike("Hero/Chest");
    EXPECT_TRUE(triggered("Hero", "Dead"));
    EXPECT_FALSE(on("Results/failedPanel"));
    // By the end of this run 2.17 s have passed since the first hit but only 0.45 s since the
    // second, so the delay counts from the first.
    run(0.35f);
    EXPECT_TRUE(on("Results/failedPanel"));
    int ads = hostCalls("ShowAD");
    // Delayed steps need a running time scale. The 3 s then cover the moment two seconds after the
    // second hit, when a second failure would be asked.
    Time::setTimeScale(1);
    run(3);
    EXPECT_EQ(hostCalls("ShowAD"), ads) << "one failure asked";
}

TEST_F(Health, BodyContactByTheEnemyTagHitsOncePerSecond) {
    Collision touch;
    touch.gameObject = &at("Hero");  // no damageGiver: reaction and sound, no damage
    enemy().OnCollisionEnter(touch);
    EXPECT_TRUE(triggered("Enemy", "Bodyhit"));
    run(0.5f);
    enemy().OnCollisionEnter(touch);
    EXPECT_FALSE(triggered("Enemy", "Bodyhit")) << "within the second";
    EXPECT_EQ(enemy().hp, 100);
    // 1.05 s after the accepted touch: the refused one at 0.5 s did not start the second anew.
    run(0.55f);
    enemy().OnCollisionEnter(touch);
    EXPECT_TRUE(triggered("Enemy", "Bodyhit"));
    touch.gameObject = &at("Fist");  // not the enemy tag
    // Past the second again, so only the tag can be the reason for the refusal.
    run(1.1f);
    enemy().OnCollisionEnter(touch);
    EXPECT_FALSE(triggered("Enemy", "Bodyhit"));
}

TEST_F(Health, TheDirectFormsDamageAndDie) {
    struct Case { int dmg; int hp; bool dies; };
    // Exactly 0 already kills here, unlike a strike through a hit box, which leaves the enemy
    // standing at 0.
    for (Case c : {Case{30, 70, false}, Case{100, 0, true}, Case{130, -30, true}}) {
        SCOPED_TRACE(c.dmg);
        fresh();
        SetUp();
        enemy().OnHit(c.dmg);
        EXPECT_EQ(enemy().hp, c.hp);
        EXPECT_EQ(triggered("Enemy", "Dead"), c.dies) << "these forms die at once at 0";
    }
    fresh();
    SetUp();
    const GameObject* spark = SceneManager::GetActiveScene()->prefab("Spark");
    enemy().OnHit(10, spark, {3, 4, 5}, Quat::identity());
    EXPECT_EQ(enemy().hp, 90);
    EXPECT_EQ(rootsNamed("Spark(Clone)"), 1);
    EXPECT_EQ(at("Spark(Clone)").transform().position(), (Vec3{3, 4, 5}));
    // Without an argument the hit takes all that is left, here 90.
    std::string err = callHandler(enemy(), "OnHit", Value::array(), nullptr);  // as a scene event would
    EXPECT_EQ(err, "");
    EXPECT_EQ(enemy().hp, 0);
    EXPECT_TRUE(triggered("Enemy", "Dead"));
}

TEST_F(Health, AHitBoxWithoutAHealthManagerLosesItsHitsButKeepsItsGuard) {
    auto& box = component<HitBoxEnemy>("Stray");
    // Called directly, the guard starts at a known moment, so the 1.5 s can be checked to one
    // frame.
    box.OnTriggerEnter(*at("Fist").GetComponent<Collider>());
    EXPECT_FALSE(box.resetanim);
    EXPECT_TRUE(Log::count("HitBoxEnemy 'Stray': parentobj has no HealthManager; hit lost") == 1);
    run(1.5f - kDt);
    EXPECT_FALSE(box.resetanim);
    frames(1);
    EXPECT_TRUE(box.resetanim);
}

}  // namespace
}  // namespace rt::test
