// The chained duel: the arrow leads from one fighter to the next until the quota wins;
// a mission without a quota brings on fighters until the list ends.
#include "fixtures.h"
#include "gameplay/GlobalScripts.h"
#include "missions/Ironman_Controler.h"
#include "missions/TargetPod.h"
#include "platform/prefs/prefs.h"

namespace rt::test {
namespace {

// Plays the chained duel by reporting defeats directly through Counter_enemy instead of fighting.
// Each report either wins the mission, when the quota is reached, or brings on the next fighter
// and moves the arrow's target to it. The tests follow that chain through the active fighters, the
// arrow and the results panel.
struct Duel : MissionTest {
    Ironman_Controler& duel() { return component<Ironman_Controler>("Mission"); }
    GameObject* target() { return component<TargetPod>("Arrow").arrowTarget.get(); }
    Vec3 arrowForward() { return at("Arrow").transform().forward(); }
    void start(int mission) {
        GlobalScripts::CurrLevelIndex = mission;
        ASSERT_NE(loadFixture("duel.json"), nullptr);
        frames(2);
    }
};

TEST_F(Duel, MissionTwoLeadsFromFighterToFighterThenWins) {
    start(1);
    EXPECT_EQ(duel().totalenemy, 2);
    EXPECT_EQ(text("Statement"), "Go Fight with two Gangsters.");
    EXPECT_EQ(target(), &at("Fighter0"));
    EXPECT_NEAR(distance(arrowForward(), {0, 0, 1}), 0, 1e-4f) << "the arrow turns to face it";

    duel().Counter_enemy();
    EXPECT_TRUE(on("Fighter1"));
    EXPECT_FALSE(on("Fighter2"));
    EXPECT_EQ(target(), &at("Fighter1"));
    // The target changes inside Counter_enemy, but the arrow only turns to it on the next frame,
    // here from +z to +x.
    frames(1);
    EXPECT_NEAR(distance(arrowForward(), {1, 0, 0}), 0, 1e-4f);
    EXPECT_FALSE(on("Results/successPanel"));

    // The second defeat meets the quota of 2, so the win takes the place of the next step in the
    // chain and Fighter2 stays off.
    duel().Counter_enemy();
    EXPECT_TRUE(on("Results/successPanel")) << "OnSuccess, at once";
    EXPECT_FALSE(on("Fighter2"));
    EXPECT_EQ(Prefs::GetInt("coins"), 250);
}

TEST_F(Duel, StatementsAndQuotasByMission) {
    struct Case { int mission, total; const char* statement; };
    for (Case c : {Case{0, 1, "Go Fight with Gangster."}, Case{2, 3, "Go Fight with three Gangsters."}, Case{3, 0, "-"}}) {
        SCOPED_TRACE(c.mission);
        fresh();
        start(c.mission);
        EXPECT_EQ(duel().totalenemy, c.total);
        EXPECT_EQ(text("Statement"), c.statement);
    }
}

TEST_F(Duel, WithoutAQuotaTheChainRunsOutQuietly) {
    start(5);
    // Calls one and two bring on Fighter1 and Fighter2; three and four find nobody left but are
    // still counted.
    for (int i = 0; i < 4; ++i) duel().Counter_enemy();
    EXPECT_TRUE(on("Fighter1"));
    EXPECT_TRUE(on("Fighter2"));
    EXPECT_EQ(target(), &at("Fighter2")) << "past the last fighter the arrow stays";
    EXPECT_FALSE(on("Results/successPanel"));
    EXPECT_EQ(duel().enemycount, 4);
}

}  // namespace
}  // namespace rt::test
