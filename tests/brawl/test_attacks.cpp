// The hero's free-roam attacks on the gameplay hero prefab: a punch or kick button acts only
// from the idle states, picks one of two moves and switches its five colliders on for 0.7 s;
// the keyboard's buttons do the same; kick_mode follows the kick state; and a blow that lands
// takes its damage off the brawler in front.
#include "combat/BasicBehaviour.h"
#include "combat/HealthManager.h"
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
    run(0.3f);
    const int lost = before - enemy.hp;
    EXPECT_GT(lost, 0);
    EXPECT_EQ(lost % 25, 0) << "25 per hit box struck";
    EXPECT_GE(animatorCount("Brawler:Bodyhit"), 1);
}

}  // namespace
}  // namespace rt::test
