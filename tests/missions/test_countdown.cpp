// The mission countdown: its start per mission, the label format, "Time's Up" and one
// failure per countdown, standing still at time scale 0, the 10 s retry.
#include "fixtures.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "gameplay/TimeController.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"

namespace rt::test {
namespace {

// Drives the Clock object's countdown frame by frame and reads back its label, its remaining time
// and the failure it reports. The mission index is set before the scene loads because the limit
// depends on it, and start runs one frame, so each test begins with one step already taken.
// Failures are counted as ShowAD host calls against a number noted beforehand.
struct Countdown : MissionTest {
    TimeController& clock() { return component<TimeController>("Clock"); }
    void start(int mission) {
        GlobalScripts::CurrLevelIndex = mission;
        ASSERT_NE(loadFixture("countdown.json"), nullptr);
        GameManager::instance.get()->timer = -1e9f;  // no periodic advertisement slowing time
        frames(1);
    }
};

TEST_F(Countdown, StartsAtTheMissionsLimit) {
    struct Case { int mission; const char* label; };
    for (Case c : {Case{0, "05:00"}, Case{1, "03:50"}, Case{4, "08:20"}, Case{12, "00:20"}}) {
        SCOPED_TRACE(c.label);
        fresh();
        start(c.mission);
        EXPECT_EQ(text("TimeLabel"), c.label);
        EXPECT_TRUE(component<AudioSource>("Clock").loop);
    }
}

TEST_F(Countdown, TheLabelShowsTheTimeBeforeTheStep) {
    struct Case { float remaining; const char* label; };
    start(0);
    // Seconds are cut, not rounded, and minutes get a plain leading 0, so 600 s reads 010:00. Keep
    // 0.01 last: its step goes below zero and ends the countdown.
    for (Case c : {Case{9.5f, "00:09"}, Case{10.2f, "00:10"}, Case{600, "010:00"}, Case{65.5f, "01:05"},
                   Case{59.99f, "00:59"}, Case{0.01f, "00:00"}}) {
        SCOPED_TRACE(c.label);
        clock().timeToCompleteLevel = c.remaining;
        frames(1);
        EXPECT_EQ(text("TimeLabel"), c.label);
        EXPECT_FLOAT_EQ(clock().timeToCompleteLevel, c.remaining - kDt);
    }
}

TEST_F(Countdown, MissionOneRunsOutOnceAfterFiveMinutes) {
    start(0);
    int ads = hostCalls("ShowAD");
    // With the frame from start this makes 19,200 steps of 1/64 s, exactly 300 s. The clock then
    // holds 0, which is not yet a failure.
    frames(300 * 64 - 1);  // the label's time is now 1/64 s
    EXPECT_EQ(text("TimeLabel"), "00:00");
    EXPECT_EQ(text("TimeUpLabel"), "");
    EXPECT_FALSE(on("Results/failedPanel"));
    frames(1);  // 0 s left at the start of this frame, below 0 after it
    EXPECT_EQ(text("TimeUpLabel"), "Time's Up");
    EXPECT_TRUE(on("Results/failedPanel"));
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_EQ(hostCalls("ShowAD"), ads + 1);

    // At scale 0 the countdown stands still, so a repeated failure could not show.
    Time::setTimeScale(1);
    run(5);
    EXPECT_EQ(hostCalls("ShowAD"), ads + 1) << "one failure per countdown";
    EXPECT_EQ(text("TimeLabel"), "00:00");
}

TEST_F(Countdown, StandsStillAtTimeScaleZero) {
    start(1);
    run(1);
    Time::setTimeScale(0);
    // After 65 steps the label still shows 229 s, the time before the last one; this frame brings
    // it to 228.98 s, cut to 03:48.
    frames(1);  // the label catches up with the last step
    float left = clock().timeToCompleteLevel;
    std::string label = text("TimeLabel");
    EXPECT_EQ(label, "03:48");  // 230 s less 65 frames
    run(10);
    EXPECT_EQ(clock().timeToCompleteLevel, left);
    EXPECT_EQ(text("TimeLabel"), label);
}

TEST_F(Countdown, ARetryAfterATimeOutReportsASecondTimeOut) {
    start(0);
    clock().timeToCompleteLevel = 0.01f;
    frames(1);
    ASSERT_TRUE(TimeController::isTimeOver);
    int ads = hostCalls("ShowAD");
    Time::setTimeScale(1);
    component<Text>("TimeUpLabel").text = "";
    clock().starton_failtime();
    EXPECT_FALSE(TimeController::isTimeOver);
    frames(1);
    EXPECT_EQ(text("TimeLabel"), "00:10");
    // 639 frames plus the one above use up the 10 s exactly, so the time-out falls on the next
    // frame.
    run(10 - kDt);
    EXPECT_EQ(text("TimeUpLabel"), "");
    frames(1);
    EXPECT_EQ(text("TimeUpLabel"), "Time's Up");
    EXPECT_EQ(hostCalls("ShowAD"), ads + 1);
}

TEST_F(Countdown, AMissionPastTheTableHasNoCountdown) {
    start(13);
    run(25);
    EXPECT_EQ(text("TimeLabel"), "--");
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(on("Results/failedPanel"));
}

}  // namespace
}  // namespace rt::test
