// The brawler from its prefab: it punches about once per punchRate while ready, holds a due
// punch until its animator is back in the ready state, hands its patrol over at the chase
// radius, its punches hurt the hero through the hero's hit boxes, and a dead brawler's agent
// stops for good.
#include "combat/FightingPed.h"
#include "combat/HealthManager.h"
#include "fixtures.h"
#include "missions/NavMeshMovementPoints.h"

namespace rt::test {
namespace {

struct BrawlerTest : BrawlTest {
    FightingPed* ped = nullptr;
    Animator* anim = nullptr;
    GameObject* hero = nullptr;
    void load() {
        ASSERT_NE(loadTestFile("brawl/scenes/brawl.json"), nullptr);
        ped = &component<FightingPed>("Brawler");
        anim = &component<Animator>("Brawler");
        hero = &at("Player");
    }
    bool fistsOn() const {
        bool on = false;
        for (auto& c : ped->enemycol) on |= c->enabled();
        return on;
    }
};

TEST_F(BrawlerTest, PunchesAboutOncePerPunchRateWhileReady) {
    load();
    ped->punchRate = 1;
    std::vector<int> punches;   // frames a punch was thrown
    std::vector<int> numbers;
    int zeroAgain = -1, fistsOff = -1;
    for (int i = 0; i < int(5.5f / kDt); ++i) {
        const int before = anim->GetInteger("hitnumber");
        frames(1);
        const int now = anim->GetInteger("hitnumber");
        if (now != 0 && before == 0) {
            punches.push_back(i);
            numbers.push_back(now);
        }
        if (punches.size() == 1 && now == 0 && before != 0) zeroAgain = i;
        if (punches.size() >= 1 && fistsOff < 0 && !fistsOn()) fistsOff = i;
    }
    ASSERT_GE(punches.size(), 4u);
    EXPECT_LE(punches.size(), 6u);
    for (int n : numbers) EXPECT_TRUE(n >= 1 && n <= 3) << n;
    // The timer restarts when a punch falls due; one held back for the ready state (the one-two
    // takes a little over a second) is thrown late, and the next one comes on time.
    for (size_t k = 1; k < punches.size(); ++k) {
        const float gap = (punches[k] - punches[k - 1]) * kDt;
        EXPECT_GE(gap, 0.9f);
        EXPECT_LE(gap, 1.2f);
    }
    EXPECT_NEAR((punches.back() - punches.front()) * kDt / float(punches.size() - 1), 1.03f, 0.05f);
    EXPECT_NEAR((zeroAgain - punches[0]) * kDt, 0.4f, 1.5f * kDt);
    EXPECT_NEAR((fistsOff - punches[0]) * kDt, 1.5f, 1.5f * kDt);
}

TEST_F(BrawlerTest, HoldsADuePunchUntilItsAnimatorIsReadyThenThrowsItAtOnce) {
    load();
    run(1);  // in reach and facing the hero
    ASSERT_TRUE(ped->canPunch);
    anim->Play("Bodyhit");
    ped->rate = ped->punchRate + 0.01f;  // due this frame
    ped->punch = false;
    int readyFrame = -1, punchFrame = -1;
    for (int i = 0; i < int(2 / kDt) && punchFrame < 0; ++i) {
        const bool wasReady = anim->GetCurrentAnimatorStateInfo(0).IsName("Firststate");
        frames(1);
        if (wasReady && readyFrame < 0) readyFrame = i;
        if (anim->GetInteger("hitnumber") != 0) punchFrame = i;
        if (punchFrame < 0) { EXPECT_TRUE(ped->punch) << "held from the frame it fell due"; }
    }
    ASSERT_GT(readyFrame, 10) << "the hit reaction takes most of a second";
    EXPECT_EQ(punchFrame, readyFrame);
    EXPECT_FALSE(ped->punch);
}

TEST_F(BrawlerTest, HandsItsPatrolOverAtTheChaseRadius) {
    struct Case { float offset; bool before; bool after; };
    // Just inside the radius the patrol is held, just outside it runs, exactly at it nothing changes.
    for (Case c : {Case{-0.01f, true, false}, Case{0.01f, false, true}, Case{0, true, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.offset);
        SCOPED_TRACE(c.before);
        fresh();
        NavSystem::get().clear();
        load();
        hero->transform().setPosition({0, 0, 40});
        frames(2);
        auto& patrol = component<NavMeshMovementPoints>("Brawler");
        const Vec3 b = ped->transform().position();
        hero->transform().setPosition(b + Vec3{ped->max_followdistance + c.offset, 0, 0});
        patrol.canMove = c.before;
        ped->navAgent->ResetPath();
        frames(1);
        EXPECT_EQ(patrol.canMove, c.after);
    }
}

TEST_F(BrawlerTest, APunchInReachTakesTheFistsDamageOffTheHero) {
    load();
    auto& health = component<HealthManager>("Player");
    run(1);
    ASSERT_EQ(health.hp, 100);
    ped->rate = ped->punchRate + 0.01f;
    run(1);
    const int lost = 100 - health.hp;
    EXPECT_GT(lost, 0) << "the fist reached the hero's hit boxes";
    EXPECT_EQ(lost % 6, 0) << "6 per hit box struck";
    EXPECT_TRUE(triggered("Player", "Bodyhit"));
}

TEST_F(BrawlerTest, DeadBrawlerStopsAndDisablesItsAgentAndNoLongerPunches) {
    load();
    run(1);
    ASSERT_TRUE(ped->navAgent->enabled());
    ped->dead = true;
    ped->rate = ped->punchRate + 0.01f;
    frames(1);
    EXPECT_FALSE(ped->navAgent->enabled());
    EXPECT_TRUE(ped->navAgent->isStopped());
    hero->transform().setPosition(ped->transform().position() + Vec3{0, 0, 8});
    const Vec3 p = ped->transform().position();
    run(2);
    EXPECT_EQ(ped->transform().position(), p);
    EXPECT_EQ(anim->GetInteger("hitnumber"), 0);
}

}  // namespace
}  // namespace rt::test
