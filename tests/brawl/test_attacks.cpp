// The hero's free-roam attacks on the gameplay hero prefab: a punch or kick button acts only
// from the idle states, picks one of two moves and switches its five colliders on for 0.7 s;
// the keyboard's buttons do the same; kick_mode follows the kick state; and a blow that lands
// takes its damage off the brawler in front.
#include "combat/BasicBehaviour.h"
#include "combat/FightingPed.h"
#include "combat/HealthManager.h"
#include "combat/HulkTransformManager_AR.h"
#include "fixtures.h"
#include "platform/physics/capsule_collider.h"

namespace rt::test {
namespace {

struct AttackTest : BrawlTest {
    BasicBehaviour* hero = nullptr;
    Animator* anim = nullptr;
    void load() {
        ASSERT_NE(loadTestFile("brawl/scenes/hero.json"), nullptr);
        hero = &component<BasicBehaviour>("Player");
        anim = &component<Animator>("Player");
        frames(2);
    }
    std::vector<int> on() const {
        std::vector<int> out;
        for (size_t i = 0; i < hero->p_hitcol.size(); ++i)
            if (hero->p_hitcol[i]->GetComponent<CapsuleCollider>()->enabled()) out.push_back(int(i));
        return out;
    }
};

TEST_F(AttackTest, KickFromAnIdleStateSwitchesTheKickCollidersOnForSevenTenths) {
    struct Case { const char* state; bool acts; };
    for (Case c : {Case{"Idle", true}, Case{"Idle 0", true}, Case{"Idle 1", true}, Case{"Movement", false}, Case{"Punch 1", false}}) {
        SCOPED_TRACE(c.state);
        fresh();
        NavSystem::get().clear();
        load();
        ASSERT_EQ(hero->p_hitcol.size(), BasicBehaviour::kHitColliders);
        anim->Play(c.state);
        hero->onkickbtn();
        if (!c.acts) {
            EXPECT_EQ(anim->GetInteger("Kick"), 0);
            EXPECT_TRUE(on().empty());
            continue;
        }
        const int kick = anim->GetInteger("Kick");
        EXPECT_TRUE(kick == 1 || kick == 2) << kick;
        EXPECT_EQ(on(), (std::vector<int>{0, 2, 4, 6, 8}));
        run(0.7f - kDt);
        EXPECT_EQ(on(), (std::vector<int>{0, 2, 4, 6, 8}));
        frames(1);
        EXPECT_TRUE(on().empty());
        EXPECT_EQ(anim->GetInteger("Kick"), 0);
        EXPECT_EQ(anim->GetInteger("Punch"), 0);
    }
}

TEST_F(AttackTest, PunchKeyPunchesWithTheOddColliders) {
    load();
    ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Input::injectButton("Punch1", true);
    frames(1);
    Input::injectButton("Punch1", false);
    const int punch = anim->GetInteger("Punch");
    EXPECT_TRUE(punch == 1 || punch == 2) << punch;
    EXPECT_EQ(on(), (std::vector<int>{1, 3, 5, 7, 9}));
    frames(1);
    ASSERT_TRUE(anim->IsInTransition(0));
    const AnimatorStateInfo next = anim->GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(next.IsName(punch == 1 ? "Punch 1" : "Punch 2")) << next.name();
}

TEST_F(AttackTest, KickModeHoldsExactlyWhileTheFrontKickPlays) {
    load();
    hero->onkickbtn();
    anim->SetInteger("Kick", 1);  // the front kick
    int inKick = 0;
    for (int i = 0; i < int(2 / kDt); ++i) {
        const bool kickState = anim->GetCurrentAnimatorStateInfo(0).IsName("KB_p_MidKickStraight_R");
        frames(1);
        EXPECT_EQ(BasicBehaviour::kick_mode, kickState) << i;
        inKick += kickState;
    }
    EXPECT_GT(inKick * kDt, 0.5f);
}

TEST_F(AttackTest, APunchLandingOnTheBrawlerInFrontTakesItsDamage) {
    load();
    auto& enemy = component<HealthManager>("Brawler");
    const int before = enemy.hp;
    hero->onpunchbtn();
    EXPECT_TRUE(runSeeingState(0.3f, "Brawler", "Reaction")) << "the brawler reels";
    const int lost = before - enemy.hp;
    EXPECT_GT(lost, 0);
    EXPECT_EQ(lost % 25, 0) << "25 per hit box struck";
}

// In the large form every blow that lands kills: during the change and once the large model
// stands in for the character, with the hero's own attack colliders, by punch and by kick.
TEST_F(AttackTest, LargeFormBlowsKillTheBrawlerInFront) {
    struct Case { const char* button; float after; };
    for (Case c : {Case{"Punch1", 0.5f}, Case{"Kick1", 0.5f}, Case{"Punch1", 3.5f}, Case{"Kick1", 3.5f}}) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.after) + " s after the change");
        fresh();
        NavSystem::get().clear();
        load();
        component<HulkTransformManager_AR>("Player").playertransformbighulk();
        run(c.after);
        ASSERT_TRUE(HulkTransformManager_AR::isHulk);
        EXPECT_EQ(rt::test::on("Player/Models/BigHero"), c.after > HulkTransformManager_AR::kChangeSeconds);
        // A player waits for the hero to stand ready, then strikes.
        for (int i = 0; i < 200 && !(anim->GetCurrentAnimatorStateInfo(0).IsTag("Idle") && !anim->IsInTransition(0)); ++i) frames(1);
        ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsTag("Idle")) << anim->GetCurrentAnimatorStateInfo(0).name();
        auto& enemy = component<HealthManager>("Brawler");
        ASSERT_GT(enemy.hp, 0);
        Input::injectButton(c.button, true);
        frames(1);
        Input::injectButton(c.button, false);
        EXPECT_FALSE(on().empty()) << "the blow is thrown";
        run(0.5f);
        EXPECT_LE(enemy.hp, 0);
        EXPECT_TRUE(component<FightingPed>("Brawler").dead);
        EXPECT_EQ(animatorInt("Brawler", "type"), 1) << "the large form's death";
    }
}

// Struck, the hero plays its reaction and comes back to an idle, from which alone it can strike.
// The large form comes back to its own idle as soon as the small form to its, carrying someone
// or not; through the small form's idle it took a second blend and, under a brawler's blows,
// never stood ready at all.
TEST_F(AttackTest, AfterABlowTheLargeFormStandsReadyAsSoonAsTheSmallForm) {
    auto readyAfterBlow = [&](bool large, bool carrying, bool& passedSmallIdle) {
        fresh();
        NavSystem::get().clear();
        load();
        anim->SetBool("Hulk", large);
        anim->SetBool("carrystate", carrying);
        run(1);  // standing in the form's idle
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName(large ? "Idle 0" : "Idle"));
        anim->SetTrigger("Bodyhit");
        passedSmallIdle = false;
        for (int i = 1; i < 400; ++i) {
            frames(1);
            const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
            passedSmallIdle |= large && s.IsName("Idle");
            if (i > 5 && s.IsTag("Idle") && !anim->IsInTransition(0)) return i * kDt;
        }
        ADD_FAILURE() << "never ready again";
        return 1e9f;
    };
    for (bool carrying : {false, true}) {
        SCOPED_TRACE(carrying ? "carrying" : "empty-handed");
        bool passed = false;
        const float small = readyAfterBlow(false, carrying, passed);
        const float large = readyAfterBlow(true, carrying, passed);
        EXPECT_LE(large, small + kDt);
        EXPECT_FALSE(passed) << "the large form went through the small form's idle";
    }
}

}  // namespace
}  // namespace rt::test
