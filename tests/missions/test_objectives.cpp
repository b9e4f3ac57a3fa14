// The objective tracker: a Secure, Kill(3), Secure level played through with its fades,
// reports it must ignore, a defeat during a fade, the prompts and their timings.
#include "fixtures.h"
#include "gameplay/GlobalScripts.h"
#include "missions/ObjectiveHandler.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/Image.h"

namespace rt::test {
namespace {

struct Objectives : MissionTest {
    ObjectiveHandler& oh() { return *ObjectiveHandler::instance.get(); }
    float alpha() { return component<Image>("Fade").color.a; }
    void start(int mission) {
        GlobalScripts::CurrLevelIndex = mission;
        ASSERT_NE(loadFixture("objectives.json"), nullptr);
        frames(1);
        ASSERT_NE(ObjectiveHandler::instance.get(), nullptr);
        oh().InitObjeiveMech();
    }
    // From an advance with objectives left: 64 frames of 1/64 bring alpha from 0 to exactly 1,
    // the next frame switches objectives, 64 more bring it back to 0 and one more ends the fade.
    void fadeToBlack() { frames(64); }
};

TEST_F(Objectives, SecureKillSecurePlaysThroughWithFades) {
    start(0);
    EXPECT_TRUE(oh().Started);
    EXPECT_TRUE(on("Checkpoint1"));
    EXPECT_FALSE(on("Fade"));

    oh().Progressed();  // the first checkpoint
    EXPECT_EQ(oh().Progress, 1);
    EXPECT_TRUE(on("Fade"));
    EXPECT_TRUE(oh().fadeIn);
    fadeToBlack();
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FALSE(on("Enemy1")) << "the enemies wait for full black";
    EXPECT_TRUE(on("Checkpoint1"));
    frames(1);
    for (const char* e : {"Enemy1", "Enemy2", "Enemy3"}) EXPECT_TRUE(on(e)) << e;
    EXPECT_FALSE(on("Checkpoint1")) << "DisableOnNext";
    EXPECT_TRUE(oh().fadeOut);
    frames(64);
    EXPECT_TRUE(on("Fade"));
    frames(1);
    EXPECT_FALSE(on("Fade"));
    EXPECT_FALSE(oh().fading);

    oh().EnemyKilled();
    EXPECT_EQ(text("EnemyText"), "2");
    oh().EnemyKilled();
    EXPECT_EQ(text("EnemyText"), "1");
    EXPECT_FALSE(oh().fading);
    oh().EnemyKilled();
    EXPECT_EQ(text("EnemyText"), "0");
    EXPECT_EQ(oh().Progress, 2);
    EXPECT_TRUE(oh().fading) << "three defeats fade again";
    frames(65);
    EXPECT_TRUE(on("Exit"));
    EXPECT_FALSE(on("Enemy1"));
    frames(65);
    EXPECT_FALSE(on("Fade"));

    oh().Progressed();  // the last checkpoint
    EXPECT_TRUE(oh().complete());
    EXPECT_FALSE(oh().fading);
    EXPECT_FALSE(on("Fade")) << "no fade after the last objective";
    EXPECT_FALSE(on("Results/Controls")) << "OnSuccessAfter";
    run(1.05f);
    EXPECT_TRUE(on("Results/successPanel"));
}

TEST_F(Objectives, ReportsOutsideTheirObjectiveChangeNothing) {
    GlobalScripts::CurrLevelIndex = 0;
    ASSERT_NE(loadFixture("objectives.json"), nullptr);
    frames(1);
    // Before the intro has started the tracker.
    oh().EnemyKilled();
    oh().Progressed();
    EXPECT_EQ(oh().Progress, 0);
    EXPECT_FALSE(on("Fade"));
    EXPECT_EQ(text("EnemyText"), "-");

    oh().InitObjeiveMech();
    oh().Enemies = 7;
    oh().EnemyKilled();  // the current objective is Secure
    EXPECT_EQ(oh().Enemies, 7);
    EXPECT_EQ(text("EnemyText"), "-");
    EXPECT_EQ(oh().Progress, 0);

    // After the last objective.
    oh().Progressed();
    frames(200);
    for (int i = 0; i < 3; ++i) oh().EnemyKilled();
    frames(200);
    oh().Progressed();
    run(1.1f);
    ASSERT_TRUE(oh().complete());
    Time::setTimeScale(1);  // past the success dialog, so a second success would show
    int ads = hostCalls("ShowAD");
    oh().Progressed();
    oh().EnemyKilled();
    run(1.1f);
    EXPECT_EQ(oh().Progress, 3) << "never moves past the end";
    EXPECT_EQ(hostCalls("ShowAD"), ads) << "one success only";
}

TEST_F(Objectives, ADefeatDuringAFadeCountsForTheNewKillObjective) {
    start(0);
    oh().Progressed();
    EXPECT_EQ(oh().Enemies, 3) << "counted from the advance, not from the last objective";
    frames(10);
    oh().EnemyKilled();  // while fading in
    EXPECT_EQ(oh().Enemies, 2);
    EXPECT_EQ(text("EnemyText"), "2");
    EXPECT_EQ(oh().Progress, 1) << "no second advance";
    frames(55);  // full black: the three enemies appear and the count starts again from them
    ASSERT_TRUE(on("Enemy1"));
    EXPECT_EQ(oh().Enemies, 3);
    EXPECT_EQ(text("EnemyText"), "3") << "the new count shows with its enemies";
    frames(5);
    oh().EnemyKilled();  // while fading out
    frames(100);
    EXPECT_EQ(oh().Enemies, 2);
    EXPECT_EQ(oh().Progress, 1);
}

TEST_F(Objectives, AnEmptyKillObjectiveClearsAtTheFirstDefeat) {
    start(1);
    EXPECT_EQ(oh().Enemies, 0);
    EXPECT_EQ(text("EnemyText"), "0");
    oh().EnemyKilled();
    EXPECT_EQ(oh().Progress, 1);
    frames(65);
    EXPECT_TRUE(on("Marker"));
}

TEST_F(Objectives, MissionsWithoutObjectivesNeverStart) {
    for (int L : {3, 5, -1}) {
        SCOPED_TRACE(L);
        fresh();
        start(L);
        EXPECT_FALSE(oh().Started);
        oh().Progressed();
        oh().EnemyKilled();
        run(1.1f);
        EXPECT_TRUE(on("Results/Controls"));
        EXPECT_EQ(Log::errorCount(), 0u);
    }
}

TEST_F(Objectives, PromptsShowAndHideOnTime) {
    start(0);
    oh().settextontext("快跑！");
    EXPECT_EQ(text("PromptPanel/PromptText"), "快跑！");
    run(0.1f - kDt);
    EXPECT_FALSE(on("PromptPanel"));
    run(2 * kDt);
    EXPECT_TRUE(on("PromptPanel"));
    run(4.85f);  // 4.98 s
    EXPECT_TRUE(on("PromptPanel"));
    run(0.05f);
    EXPECT_FALSE(on("PromptPanel"));

    // The last objective becomes current: its prompt from 2 s to 6 s.
    oh().Progressed();
    frames(200);
    for (int i = 0; i < 3; ++i) oh().EnemyKilled();
    ASSERT_EQ(oh().Progress, 2);
    EXPECT_EQ(text("PromptPanel/PromptText"), Strings::get(ObjectiveHandler::P4));
    run(2 - kDt);
    EXPECT_FALSE(on("PromptPanel"));
    frames(1);
    EXPECT_TRUE(on("PromptPanel"));
    run(4 - kDt);
    EXPECT_TRUE(on("PromptPanel"));
    frames(1);
    EXPECT_FALSE(on("PromptPanel"));
}

TEST_F(Objectives, MissionsThreeAndFiveHaveTheirOwnPrompts) {
    struct Case { int mission, progress; const char* prompt; };
    for (Case c : {Case{2, 1, ObjectiveHandler::P1}, Case{2, 2, ObjectiveHandler::P2}, Case{4, 1, ObjectiveHandler::P3},
                   Case{2, 3, ObjectiveHandler::P4}}) {
        SCOPED_TRACE(c.prompt);
        fresh();
        start(c.mission);
        for (int i = 0; i < c.progress; ++i) {
            oh().Progressed();
            frames(131);
        }
        EXPECT_EQ(text("PromptPanel/PromptText"), Strings::get(c.prompt));
    }
    const char* all[] = {ObjectiveHandler::P1, ObjectiveHandler::P2, ObjectiveHandler::P3, ObjectiveHandler::P4};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_STRNE(all[i], all[j]);
}

}  // namespace
}  // namespace rt::test
