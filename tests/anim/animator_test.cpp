// The animator's state machine on a small controller: triggers, exit times, blends, names
// and tags, conditions, Any State, time, loops, root motion and bad parameter names.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/anim/clip.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

using namespace rt;
using namespace rt::test;

namespace {

// Idle loops over 2 s; Punch (1 s, not looping) goes back to Idle at 0.75 with a 0.5 s blend.
const char* kSmall = R"({
  "parameters": [
    {"name": "Go", "type": "trigger"}, {"name": "Hit", "type": "trigger"}, {"name": "Dead", "type": "trigger"},
    {"name": "Kick", "type": "int"}, {"name": "speed", "type": "float"}, {"name": "Walk", "type": "bool"}
  ],
  "entry": "Idle",
  "states": [
    {"name": "Idle", "tag": "Calm", "clip": "idle", "length": 2.0},
    {"name": "Punch", "tag": "HitTag", "clip": "jab", "length": 1.0},
    {"name": "Kick 1", "clip": "kick_front", "length": 1.0},
    {"name": "Kick 2", "clip": "kick_round", "length": 1.0},
    {"name": "Hurt", "clip": "hit_body", "length": 1.0},
    {"name": "Move", "blend": {"parameter": "speed", "motions": [{"clip": "idle", "threshold": 0}, {"clip": "walk", "threshold": 1}]}},
    {"name": "Dead", "clip": "death_collapse", "final": true}
  ],
  "transitions": [
    {"from": "Any State", "to": "Dead", "conditions": [["Dead", "If"]], "duration": 0},
    {"from": "Any State", "to": "Hurt", "conditions": [["Hit", "If"]], "duration": 0, "canTransitionToSelf": true},
    {"from": "Idle", "to": "Punch", "conditions": [["Go", "If"]], "duration": 0},
    {"from": "Punch", "to": "Idle", "hasExitTime": true, "exitTime": 0.75, "duration": 0.5},
    {"from": "Idle", "to": "Kick 1", "conditions": [["Kick", "Equals", 1]], "duration": 0},
    {"from": "Idle", "to": "Kick 2", "conditions": [["Kick", "Equals", 2]], "duration": 0},
    {"from": "Idle", "to": "Move", "conditions": [["Walk", "If"]], "duration": 0}
  ]
})";

// Each test gets a fresh 'Hero' on the small controller, starting in Idle. During a blend both
// helpers report the source state, because it stays current until the blend ends.
struct AnimatorTest : AnimTest {
    Animator* a = animator("Hero", controllerFrom(kSmall));
    std::string state() const { return std::string(a->GetCurrentAnimatorStateInfo(0).name()); }
    float time() const { return a->GetCurrentAnimatorStateInfo(0).normalizedTime; }
};

// Takes the worst bone angle, not the sum, and adds the root's distance: 0.3 degrees and 2 mm give
// 0.3 + 0.2 = 0.5, the limit used by the blend checks.
float poseDifference(const Pose& x, const Pose& y) {
    float worst = 0;
    for (int i = 0; i < kBoneCount; ++i) worst = std::max(worst, angle(x.bones[i].rotation, y.bones[i].rotation));
    return worst + (x.root - y.root).length() * 100;  // a centimetre weighs like a degree
}

// Samples the clip directly, past the state machine, to give the expected pose. The name must be a
// known clip because the lookup is used unchecked.
Pose clipPose(const char* clip, float normalized) {
    Pose p;
    findClip(clip)->sample(normalized, p);
    return p;
}

}  // namespace

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
    // Setting a trigger only stores it; transitions are evaluated in the frame step.
    a->SetTrigger("Go");
    EXPECT_EQ(state(), "Idle") << "nothing changes before the animation step";
    Engine::frame(kFrame);
    EXPECT_EQ(state(), "Punch");
    EXPECT_FALSE(a->GetBool("Go")) << "consumed by the transition it fired";

    // 90 frames are 1.5 s: Punch leaves at 0.75 s and blends for 0.5 s, so Idle has been alone for
    // about 0.25 s.
    Engine::runFrames(90, kFrame);  // through the exit blend and back in Idle
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(a->IsInTransition(0));
    Engine::runFrames(30, kFrame);
    EXPECT_EQ(state(), "Idle") << "a consumed trigger does not fire again";

    // A trigger set where no transition uses it waits for one that does.
    a->Play("Kick 1");
    // Only the transition from Idle asks for Go, so Kick 1 leaves it set.
    a->SetTrigger("Go");
    Engine::runFrames(10, kFrame);
    EXPECT_EQ(state(), "Kick 1");
    EXPECT_TRUE(a->GetBool("Go"));
    // Play does not clear the waiting trigger, so the next frame fires it from Idle.
    a->Play("Idle");
    Engine::frame(kFrame);
    EXPECT_EQ(state(), "Punch");
    a->ResetTrigger("Go");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalisedTime) {
    a->Play("Punch");
    // Frame 45 would land exactly on 0.75, where rounding decides, so the test checks 44 (0.733)
    // and then 46 (0.767).
    Engine::runFrames(44, kFrame);  // 0.733 of the 1 s clip
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_NEAR(time(), 44 * kFrame, 1e-4f);
    Engine::runFrames(2, kFrame);  // past 0.75, the exit time
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(state(), "Punch") << "the source stays current while the blend runs";
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, BlendDurationMixesTheTwoPosesThenHandsOver) {
    // Starting at the exit time makes the very next frame fire the blend.
    a->Play("Punch", 0.75f);
    Engine::frame(kFrame);
    ASSERT_TRUE(a->IsInTransition(0));
    Engine::runFrames(15, kFrame);  // 0.25 s of the 0.5 s blend (it began with the frame that fired it)
    auto from = a->GetCurrentAnimatorStateInfo(0), to = a->GetNextAnimatorStateInfo(0);
    AnimatorTransitionInfo t = a->GetAnimatorTransitionInfo(0);
    // 15 frames are 0.25 s, half of the 0.5 s blend. The firing frame adds nothing, or the
    // destination time checked next would be 16 frames' worth, 0.133 and not 0.125.
    EXPECT_NEAR(t.normalizedTime, 0.5f, 1e-3f);
    EXPECT_NEAR(to.normalizedTime, 0.25f / 2.0f, 1e-3f) << "the destination runs during the blend";
    Pose expect;
    blendPose(clipPose("jab", from.normalizedTime), clipPose("idle", to.normalizedTime), 0.5f, expect);
    EXPECT_LT(poseDifference(a->sampleBones(), expect), 0.5f);
    // The lower bound catches an animator that jumps straight to Idle, which a loose match alone
    // might miss.
    EXPECT_GT(poseDifference(a->sampleBones(), clipPose("idle", to.normalizedTime)), 2.0f) << "not yet the destination";

    // 15 + 16 = 31 frames, one past the 30 of the blend. Idle has then run 31/60 s of its 2 s,
    // about 0.258.
    Engine::runFrames(16, kFrame);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(state(), "Idle");
    EXPECT_NEAR(time(), 31 * kFrame / 2.0f, 1e-3f) << "Idle keeps the time it ran during the blend";
    EXPECT_LT(poseDifference(a->sampleBones(), clipPose("idle", time())), 0.5f);
}

TEST_F(AnimatorTest, NamesAndTags) {
    struct Case { const char* query; bool isName, isTag; };
    // A state answers to its bare name and to its name behind the layer's. Names and tags are
    // separate, so "Calm" is no name, and the empty query matches neither, even though some states
    // carry no tag.
    for (auto c : {Case{"Idle", true, false}, Case{"Base Layer.Idle", true, false}, Case{"Calm", false, true},
                   Case{"Punch", false, false}, Case{"HitTag", false, false}, Case{"", false, false}}) {
        SCOPED_TRACE(c.query);
        auto i = a->GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(i.IsName(c.query), c.isName);
        EXPECT_EQ(i.IsTag(c.query), c.isTag);
    }
    a->Play("Punch");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("HitTag"));
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(1).valid()) << "only layer 0";
}

TEST_F(AnimatorTest, IntConditionChoosesTheState) {
    struct Case { int kick; const char* state; };
    // 3 and 0 equal neither condition and stay in Idle.
    for (auto c : {Case{1, "Kick 1"}, Case{2, "Kick 2"}, Case{3, "Idle"}, Case{0, "Idle"}}) {
        SCOPED_TRACE(c.kick);
        // Needed for each case because Kick keeps its value. The new value is set before the frame
        // runs, so the previous case's number cannot fire.
        a->Play("Idle");
        a->SetInteger("Kick", c.kick);
        Engine::frame(kFrame);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(a->GetInteger("Kick"), c.kick) << "ints are not consumed";
    }
}

TEST_F(AnimatorTest, AnyStateLeavesEveryStateButFinalOnesAndSelfOnlyWhenAllowed) {
    // From the second round on, Play also has to leave Dead, which it can do although transitions
    // cannot.
    for (const char* from : {"Idle", "Punch", "Kick 2", "Move"}) {
        SCOPED_TRACE(from);
        a->Play(from);
        a->SetTrigger("Dead");
        Engine::frame(kFrame);
        EXPECT_EQ(state(), "Dead");
    }
    // Lets Dead run for 0.5 s, so a restart would show as a smaller time below.
    Engine::runFrames(30, kFrame);
    float t = time();
    a->SetTrigger("Dead");
    // Both triggers have an Any State transition, so this covers a move to another state as well
    // as a return to itself.
    a->SetTrigger("Hit");
    Engine::frame(kFrame);
    EXPECT_EQ(state(), "Dead") << "a final state keeps what Any State would take";
    EXPECT_GT(time(), t) << "not restarted";

    EXPECT_TRUE(a->GetBool("Dead")) << "unused triggers wait";
    // Left set, the Dead trigger would take Hurt to Dead on the next frame.
    a->ResetTrigger("Dead");
    a->ResetTrigger("Hit");
    a->Play("Hurt");
    // 20 frames bring Hurt to 0.333, well above the limit of two frames (0.033), so only a restart
    // can pass.
    Engine::runFrames(20, kFrame);
    a->SetTrigger("Hit");
    Engine::frame(kFrame);
    EXPECT_EQ(state(), "Hurt");
    EXPECT_LT(time(), 2 * kFrame) << "canTransitionToSelf restarts the state";
}

TEST_F(AnimatorTest, NormalisedTimeFollowsScaledTimeAndStopsAtTimeScaleZero) {
    Engine::runFrames(30, kFrame);  // 0.5 s of a 2 s loop
    EXPECT_NEAR(time(), 0.25f, 1e-3f);
    // 30 frames at half scale add 0.25 s, or 0.125 of the 2 s loop: 0.25 + 0.125 = 0.375.
    Time::setTimeScale(0.5f);
    Engine::runFrames(30, kFrame);
    EXPECT_NEAR(time(), 0.375f, 1e-3f);
    Time::setTimeScale(0);
    a->SetTrigger("Go");
    Engine::runFrames(30, kFrame);
    EXPECT_NEAR(time(), 0.375f, 1e-6f);
    EXPECT_EQ(state(), "Idle") << "no transition fires while time stands still";
    Time::setTimeScale(1);
    a->speed = 2;
    Engine::frame(kFrame);
    EXPECT_EQ(state(), "Punch") << "the waiting trigger fires once time runs";
    // 6 frames at double speed are 0.2 s of the 1 s Punch, still short of its exit at 0.75.
    Engine::runFrames(6, kFrame);
    EXPECT_NEAR(time(), 2 * 6 * kFrame, 1e-3f) << "the animator's speed multiplies time";
}

TEST_F(AnimatorTest, LoopsWrapAndOneShotsClampAtTheEnd) {
    Engine::runFrames(150, kFrame);  // 2.5 s of the 2 s loop
    EXPECT_NEAR(time(), 1.25f, 1e-3f) << "a loop counts cycles";
    // The pose uses only the fraction of the time, so 1.25 cycles look like 0.25.
    EXPECT_LT(poseDifference(a->sampleBones(), clipPose("idle", 0.25f)), 0.1f);

    // No transition leads out of Kick 1 by itself, so it is still current after its end and the
    // clamp can be seen.
    a->Play("Kick 1");
    Engine::runFrames(90, kFrame);  // 1.5 s of the 1 s clip
    EXPECT_FLOAT_EQ(time(), 1.0f);
    EXPECT_LT(poseDifference(a->sampleBones(), clipPose("kick_front", 1.0f)), 0.1f);
}

TEST_F(AnimatorTest, BlendStateMixesItsMotionsByTheParameter) {
    a->SetBool("Walk", true);
    Engine::frame(kFrame);
    ASSERT_EQ(state(), "Move");
    // The thresholds are 0 and 1, so the speed is itself the weight of walk: 0.3 mixes in 30
    // percent, and 2.0 is held at 1.
    for (float speed : {0.0f, 0.3f, 1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        a->SetFloat("speed", speed);
        Engine::frame(kFrame);
        // Looping time counts whole cycles, so only its fraction is used. Both clips are sampled
        // at the same fraction.
        float nt = time() - std::floor(time());
        Pose expect;
        blendPose(clipPose("idle", nt), clipPose("walk", nt), std::min(speed, 1.0f), expect);
        EXPECT_LT(poseDifference(a->sampleBones(), expect), 0.5f);
    }
}

TEST_F(AnimatorTest, PlayJumpsAndCrossFadeBlendsForItsSeconds) {
    a->Play("Kick 2", 0.5f);
    // Play takes effect at once, without a frame in between.
    EXPECT_EQ(state(), "Kick 2");
    EXPECT_NEAR(time(), 0.5f, 1e-6f);
    // The controller has no transition from Kick 2 to Idle; CrossFade needs none. 0.2 s are 12
    // frames, so 11 are still inside the blend and 13 are past it.
    a->CrossFade("Idle", 0.2f);
    EXPECT_TRUE(a->IsInTransition(0));
    Engine::runFrames(11, kFrame);
    EXPECT_TRUE(a->IsInTransition(0));
    Engine::runFrames(2, kFrame);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(a->IsInTransition(0));
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenSwitchedOn) {
    GameObject& o = a->gameObject();
    // The walk moves along the object's own z, which this turn points at world x.
    o.transform().setEulerAngles({0, 90, 0});  // facing +x
    a->SetBool("Walk", true);
    a->SetFloat("speed", 1);
    // One second of full walk with the switch off, so a position still at zero is not just a lack
    // of movement.
    Engine::runFrames(60, kFrame);
    EXPECT_EQ(o.transform().position(), Vec3::zero()) << "root motion is off by default";
    a->applyRootMotion = true;
    Engine::runFrames(60, kFrame);
    Vec3 walked = o.transform().position();
    // 60 frames last one second, so the distance in x equals the clip's speed.
    float v = findClip("walk")->rootVelocity.z;
    EXPECT_NEAR(walked.x, v, 0.02f) << "one second of the walk, along the facing";
    EXPECT_NEAR(walked.z, 0, 1e-3f);
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndChangeNothing) {
    struct Case { std::function<void()> call; const char* line; };
    Case cases[] = {
        {[&] { a->SetFloat("Spead", 1); }, "Animator on 'Hero': parameter 'Spead' does not exist"},
        {[&] { (void)a->GetInteger("Kik"); }, "Animator on 'Hero': parameter 'Kik' does not exist"},
        {[&] { a->SetTrigger("Kick"); }, "Animator on 'Hero': parameter 'Kick' is an int, not a trigger"},
        {[&] { a->SetInteger("speed", 2); }, "Animator on 'Hero': parameter 'speed' is a float, not an int"},
        {[&] { a->Play("Fly"); }, "Animator on 'Hero': no state named 'Fly'"},
    };
    // Each call is made twice and its line must be logged exactly once. The cases cover a setter
    // and a getter with an unknown name, two type mismatches and an unknown state.
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        c.call();
        c.call();
        EXPECT_EQ(Log::count(c.line), 1u);
    }
    // The rejected calls leave no trace: speed keeps 0 although 2 was offered through the int
    // setter, and Play with an unknown name stays in Idle.
    EXPECT_EQ(a->GetFloat("speed"), 0);
    EXPECT_EQ(a->GetInteger("Kick"), 0);
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(Log::errorCount(), 0u) << "warnings, not errors";
}
