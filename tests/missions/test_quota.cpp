// The enemy quota: each mission's set-up from the table, the win at exactly the quota
// (paid once, by the success dialog), the hero's health whatever the start order, and
// the way each mission is lost (mission 5 with its fire scene).
#include "combat/HealthManager.h"
#include "combat/MissionController.h"
#include "fixtures.h"
#include "gameplay/GlobalScripts.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/Image.h"

namespace rt::test {
namespace {

// Drives the mission and the hero's health together in one scene. Mission indexes count from 0, so
// index 4 is mission five.
struct Quota : MissionTest {
    MissionController& mc() { return component<MissionController>("Mission"); }
    HealthManager& hero() { return component<HealthManager>("Hero"); }
    void start(int mission) {
        // The index must be set before the scene loads, because the mission picks its row from it
        // while starting in the first frame.
        GlobalScripts::CurrLevelIndex = mission;
        ASSERT_NE(loadFixture("quota.json"), nullptr);
        frames(1);
    }
};

TEST_F(Quota, EachMissionSetsUpFromItsRow) {
    struct Row { int total, hp; Vec3 pos; float yaw; };
    const Row rows[] = {{1, 130, {0, 0, 0}, 0},     {2, 100, {10, 0, 0}, 90}, {3, 200, {20, 0, 0}, 180},
                        {3, 250, {30, 0, 5}, 270},  {4, 300, {40, 0, 0}, 45}, {9, 450, {50, 1, 0}, 0},
                        {15, 250, {60, 0, -5}, 30}};
    for (int L = 0; L < 7; ++L) {
        SCOPED_TRACE("mission index " + std::to_string(L));
        // Every pass needs a fresh world, or the state of the previous mission would carry over
        // into this one.
        fresh();
        start(L);
        EXPECT_EQ(mc().totalenemy, rows[L].total);
        EXPECT_EQ(mc().enemycount, 0);
        EXPECT_EQ(hero().HP, rows[L].hp);
        EXPECT_EQ(text("Statement"), Strings::get(MissionController::missions()[size_t(L)].statement));
        // Exactly one group may be on, the mission's own; a leftover group would add enemies the
        // quota does not expect.
        for (int g = 0; g < 7; ++g) EXPECT_EQ(on("Groups/Group" + std::to_string(g)), g == L) << g;
        EXPECT_EQ(on("TimeText"), L == 4);
        Vec3 p = at("Hero").transform().position();
        EXPECT_NEAR(distance(p, rows[L].pos), 0, 1e-4f);
        float yaw = at("Hero").transform().eulerAngles().y;
        // Brings the angle into 0 to 360 before comparing: a yaw reported as -90 becomes 270, as
        // the row for index 3 has it.
        EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), rows[L].yaw, 1e-3f);
    }
    // The Chinese statements exactly as the game shows them, spaces and all.
    const Strings::Table& zh = Strings::table("zh");
    // Read from the zh table directly, so the check does not depend on the language in use.
    EXPECT_EQ(zh.at(std::string(MissionController::missions()[4].statement)),
              "终于自由近了！ 现在迅速击败剩下的 7 名敌人，找到大门的钥匙并离开这里!!!");
    EXPECT_EQ(zh.at(std::string(MissionController::missions()[6].statement)), "没有什么好害怕的，因为自由就在附近， 计划你的路线! ");
}

TEST_F(Quota, MissionOneWinsAtTheFirstDefeatAndIsPaidOnce) {
    start(0);
    mc().Counter_enemy();
    EXPECT_FALSE(on("Results/Controls")) << "OnSuccessAfter hides the controls at once";
    EXPECT_EQ(Prefs::GetInt("coins"), 0) << "the quota itself pays nothing";
    // 0.98 s and then 0.03 s more bracket the 1 s between the winning defeat and the success
    // dialog, which is also when the coins arrive.
    run(0.98f);
    EXPECT_FALSE(on("Results/successPanel"));
    run(0.03f);
    EXPECT_TRUE(on("Results/successPanel"));
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    EXPECT_EQ(text("Results/RewardText"), "100");

    // The count of ShowAD calls stands in for the number of successes. Defeats past the quota
    // still raise enemycount, but must neither pay nor succeed again.
    int ads = hostCalls("ShowAD");
    mc().Counter_enemy();
    run(2);
    EXPECT_EQ(mc().enemycount, 2);
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    EXPECT_EQ(hostCalls("ShowAD"), ads) << "no second success";
}

TEST_F(Quota, MissionSevenWinsAtExactlyTheFifteenthDefeat) {
    // A starting balance shows that the reward is added, not written over it: 40 + 1000 = 1040.
    Prefs::SetInt("coins", 40);
    start(6);
    EXPECT_EQ(hero().HP, 250);
    EXPECT_EQ(hero().hp, 250);
    // One defeat short of the quota of 15. The 2 s that follow outlast the 1 s dialog delay, so a
    // win given too early would show.
    for (int i = 0; i < 14; ++i) mc().Counter_enemy();
    run(2);
    EXPECT_TRUE(on("Results/Controls"));
    EXPECT_FALSE(on("Results/successPanel"));
    mc().Counter_enemy();
    run(1.02f);
    EXPECT_TRUE(on("Results/successPanel"));
    EXPECT_EQ(Prefs::GetInt("coins"), 1040);
}

TEST_F(Quota, TheHeroStartsWithTheTableHealthWhicheverStartsFirst) {
    for (bool heroFirst : {false, true}) {
        SCOPED_TRACE(heroFirst ? "hero starts first" : "mission starts first");
        fresh();
        GlobalScripts::CurrLevelIndex = 5;
        ASSERT_NE(loadFixture("quota.json"), nullptr);
        if (heroFirst) {
            // Switched off before its first frame, the mission cannot start, so the hero starts
            // alone with the scene's 100.
            at("Mission").SetActive(false);
            frames(1);
            EXPECT_EQ(hero().hp, 100) << "the hero started on its scene value";
            at("Mission").SetActive(true);
        }
        frames(1);
        EXPECT_EQ(hero().HP, 450);
        // The late mission must refill hp as well as raise HP; with hp left at 100 the bar would
        // stand at 100 / 450, about 0.22.
        EXPECT_EQ(hero().hp, 450);
        EXPECT_FLOAT_EQ(component<Image>("HeroBar").fillAmount(), 1.0f);
    }
}

TEST_F(Quota, AMissionWithoutARowNeverWinsOnTheQuota) {
    // The table's rows end at index 6, so the quota stays 0 and the hero keeps the scene's health.
    // A quota of 0 must not count as already met when the first defeat makes enemycount 1.
    start(7);
    EXPECT_EQ(mc().totalenemy, 0);
    EXPECT_EQ(hero().HP, 100);
    for (int i = 0; i < 3; ++i) mc().Counter_enemy();
    run(2);
    EXPECT_EQ(mc().enemycount, 3);
    EXPECT_TRUE(on("Results/Controls"));
    EXPECT_FALSE(on("Results/successPanel"));
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST_F(Quota, MissionFiveIsLostWithTheBuildingOnFire) {
    start(4);
    mc().onfailcondition();
    // At once: the fire-scene camera, and the controls and pause button gone.
    EXPECT_TRUE(on("SmoothCamera"));
    for (const char* c : {"Results/mobileControls", "Results/PauseBtn", "Results/GameControls"}) EXPECT_FALSE(on(c)) << c;
    EXPECT_FALSE(on("Results/failedPanel"));

    // Looks the material up again on each call, so every check sees the one the building has at
    // that moment.
    auto firstMaterial = [&] { return at("Building").GetComponent<MeshRenderer>()->materials.at(0).name; };
    run(2 - kDt);
    EXPECT_FALSE(on("Fire"));
    frames(1);  // 2 s
    EXPECT_TRUE(on("Fire"));
    EXPECT_EQ(Audio::playCount("sfx/fire"), 1u);
    EXPECT_EQ(firstMaterial(), "#c0c0c0");
    // 38 frames of 1/64 s reach 2.594 s and the 39th 2.609 s, which places the change of material
    // at 2.6 s. Only the first slot changes; the second keeps its colour.
    frames(38);  // 2.59 s
    EXPECT_EQ(firstMaterial(), "#c0c0c0");
    frames(1);  // 2.61 s
    EXPECT_EQ(firstMaterial(), "#201010");
    EXPECT_EQ(at("Building").GetComponent<MeshRenderer>()->materials.at(1).name, "#808080");
    // 39 + 216 = 255 frames after the 2 s mark, or 5.984 s; the next frame lands on 6 s and brings
    // the failed panel.
    frames(216);  // 6 s less one frame
    EXPECT_FALSE(on("Results/failedPanel"));
    frames(1);
    EXPECT_TRUE(on("Results/failedPanel"));
}

TEST_F(Quota, AnyOtherMissionIsLostAtOnce) {
    // The first, a middle and the last row of the table; the panel must be up before a single
    // frame has run.
    for (int L : {0, 3, 6}) {
        SCOPED_TRACE(L);
        fresh();
        start(L);
        mc().onfailcondition();
        EXPECT_TRUE(on("Results/failedPanel"));
        EXPECT_FALSE(on("SmoothCamera"));
        run(3);
        EXPECT_FALSE(on("Fire"));
    }
}

}  // namespace
}  // namespace rt::test
