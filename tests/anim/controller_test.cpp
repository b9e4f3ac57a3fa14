// Controllers as data: what is refused at load, and the shipped controllers carrying the
// states and parameters the game's components name, with the flows those components rely on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fixtures.h"
#include "platform/core/log.h"

using namespace rt;
using namespace rt::test;

namespace {

// Turns one case into the loader's message. The text is parsed before the loader sees it, so each
// case must be well-formed JSON and break only a controller rule. The check for a null result is
// an EXPECT because a helper that returns a value cannot use ASSERT, and the message is still
// handed back for the caller to inspect.
std::string refusal(const std::string& json) {
    std::string err;
    auto c = AnimatorController::fromJson(nlohmann::json::parse(json), "animators/bad.json", err);
    EXPECT_FALSE(c) << json;
    return err;
}

}  // namespace

// Each case breaks a single rule in an otherwise acceptable controller, so the message can be tied
// to that rule. The last two cases spell out their whole object because they need a float or a
// bool parameter that the shared list lacks.
TEST_F(AnimTest, BadControllersAreRefusedNamingTheEntry) {
    // P ends with a comma and S does not, so a case must supply the outer braces and put its extra
    // keys after S with a leading comma. "Go" is a trigger and "n" an int so that a mode can be
    // matched with the wrong kind: "If" suits the trigger and is refused for the int.
    const std::string P = R"("parameters": [{"name": "Go", "type": "trigger"}, {"name": "n", "type": "int"}], )";
    const std::string S = R"("states": [{"name": "A", "clip": "idle"}, {"name": "B", "clip": "jab"}])";
    struct Case { std::string json, error; };
    Case cases[] = {
        {"{" + P + R"("states": [{"name": "A", "clip": "moonwalk"}]})", "states[0] ('A'): no clip named 'moonwalk'"},
        {"{" + P + R"("states": [{"name": "A", "clip": "idle"}, {"name": "A", "clip": "jab"}]})", "states[1] ('A'): declared twice"},
        {"{" + P + S + R"(, "entry": "C"})", "entry: no state named 'C'"},
        {"{" + P + S + R"(, "transitions": [{"from": "A", "to": "B", "conditions": [["Gone", "If"]]}]})",
         "transitions[0].conditions[0]: condition on 'Gone': no such parameter"},
        {"{" + P + S + R"(, "transitions": [{"from": "A", "to": "B", "conditions": [["n", "If"]]}]})",
         "mode If does not apply to the int 'n'"},
        {"{" + P + S + R"(, "transitions": [{"from": "A", "to": "B", "conditions": [["n", "Greater"]]}]})",
         "condition on 'n' needs a threshold"},
        {"{" + P + S + R"(, "transitions": [{"from": "A", "to": "B"}]})",
         "transitions[0]: no condition and no exit time: it would fire every frame"},
        {"{" + P + S + R"(, "transitions": [{"from": "Z", "to": "B", "conditions": [["Go", "If"]]}]})",
         "transitions[0]: no state named 'Z' to leave"},
        {"{" + P + S + R"(, "transitions": [{"from": "A", "to": "B", "conditions": [["Go", "If"]], "durtion": 1}]})",
         "transitions[0]: unknown key 'durtion'"},
        {"{" + P + R"("states": [{"name": "M", "blend": {"parameter": "n", "motions": [{"clip": "idle", "threshold": 0}]}}]})",
         "blend parameter 'n' must be a float parameter"},
        {R"({"parameters": [{"name": "s", "type": "float"}], "states": [{"name": "M", "blend": {"parameter": "s", "motions": [{"clip": "idle", "threshold": 1}, {"clip": "walk", "threshold": 1}]}}]})",
         "thresholds must rise"},
        {R"({"parameters": [{"name": "b", "type": "bool", "default": 1}], "states": [{"name": "A", "clip": "idle"}]})",
         "parameters[0] ('b'): the default of a bool is true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string err = refusal(c.json);
        EXPECT_NE(err.find("animators/bad.json: "), std::string::npos) << err;
        // A substring match, so a case pins down only the words it lists. The one for mode If
        // leaves out the transition's index, for example, while the one for 'Gone' requires it.
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

// A bare name, one with the extension and one with the folder as well must all lead to the same
// controller. Anything that would climb out of the content folder or name an absolute path is
// refused by its form, with a different message from that of a plain name whose file does not
// exist.
TEST_F(AnimTest, LoaderReadsContentByPlainNameOnly) {
    std::string err;
    for (const char* name : {"fighter", "fighter.json", "animators/fighter.json"}) {
        SCOPED_TRACE(name);
        auto c = loadAnimatorController(name, err);
        ASSERT_TRUE(c) << err;
        EXPECT_EQ(c->name, "fighter");
    }
    struct Case { const char* name; const char* error; };
    for (auto c : {Case{"missing", "animators/missing.json: cannot open"},
                   Case{"../build", "expected a plain name"}, Case{"/etc/passwd", "expected a plain name"}}) {
        SCOPED_TRACE(c.name);
        // The string is shared by all the cases, and the last two expect the same words. Without
        // clearing it, a message left by the second case could make the third pass.
        err.clear();
        EXPECT_FALSE(loadAnimatorController(c.name, err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
    // Compares addresses, not contents, so two equal copies of the controller would fail here.
    EXPECT_EQ(Assets::ref<AnimatorController>("brawler").get(), Assets::ref<AnimatorController>("brawler").get())
        << "loaded once, shared";
}

// Components look these names up as strings, so renaming one in a content file breaks nothing at
// compile time. Only presence is checked here, not a parameter's type. Some names, such as
// "Bodyhit" in the fighter, are both a state and a parameter and are looked up separately in each
// list.
TEST_F(AnimTest, ShippedControllersCarryTheNamesTheGameUses) {
    struct Case { const char* controller; std::vector<const char*> states, parameters; };
    Case cases[] = {
        {"fighter",
         {"Idle", "Idle 0", "Idle 1", "Movement", "KB_p_MidKickStraight_R", "Dead", "Bodyhit", "Fly", "Carry", "Rescue",
          "Transform", "Spray", "Jump", "Fall", "Victory"},
         {"speed", "Punch", "Kick", "HitNumber", "HitTrigger", "ReactionNumber", "ReactionTrigger", "ActionToReaction", "Bodyhit",
          "Dead", "type", "Firethrow", "Hulk", "flymode", "carrystate", "rescue", "Paint"}},
        {"brawler", {"Firststate", "Bodyhit", "Dead"}, {"speed", "canPunch", "yaw", "hitnumber", "Bodyhit", "Dead", "type"}},
        {"duelist", {"Movement", "Dead"}, {"horizontal", "HitNumber", "HitTrigger", "ReactionNumber", "ReactionTrigger",
                                           "ActionToReaction", "Death"}},
        {"person", {"Idle", "staticidle", "FreeFall"},
         {"Idle", "staticidle", "FreeFall", "boyanim", "hanganim", "Fireanim", "playanim"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        std::string err;
        auto ctrl = loadAnimatorController(c.controller, err);
        // Must be an ASSERT, since the lookups below read through the pointer. A controller that
        // fails to load therefore ends the test before the ones after it are tried.
        ASSERT_TRUE(ctrl) << err;
        // Index 0 is a valid find, so the test is for a negative result, not for zero.
        for (const char* s : c.states) EXPECT_GE(ctrl->stateIndex(s), 0) << "state " << s;
        for (const char* p : c.parameters) EXPECT_GE(ctrl->parameterIndex(p), 0) << "parameter " << p;
    }
    std::string err;
    auto duel = loadAnimatorController("duelist", err);
    ASSERT_TRUE(duel) << err;
    int tagged = 0;
    // Each comparison adds 0 or 1, so the sum is the number of states whose tag is exactly
    // "HitTag". Adding or removing a tagged move in the content means changing the number below.
    for (auto& s : duel->states) tagged += s.tag == "HitTag";
    EXPECT_EQ(tagged, 6) << "every move of the duel fighter can be interrupted";
}

// One step of a shipped controller: from a state, set parameters, let frames run, expect a state.
TEST_F(AnimTest, ShippedControllersReachTheStatesTheirParametersSelect) {
    struct Case {
        const char* controller;
        const char* from;
        // Runs after the start state is playing and before the first frame, so every parameter it
        // sets is seen together by the same update.
        std::function<void(Animator&)> set;
        const char* expect;
    };
    // Rows whose start and expected states match prove that something does not happen. "Punch" at
    // 1 with "speed" at 1 must leave the fighter in Movement, while "Punch" at 2 with no speed
    // takes it from Idle to "Punch 2". The "type" number selects the death: the fighter falls into
    // "Dead" without it and into "Dead Flying" when it is 1.
    Case cases[] = {
        {"fighter", "Idle 1", [](Animator& a) { a.SetInteger("Kick", 1); }, "KB_p_MidKickStraight_R"},
        {"fighter", "Idle 0", [](Animator& a) { a.SetInteger("Kick", 2); }, "Kick 2"},
        {"fighter", "Idle", [](Animator& a) { a.SetInteger("Punch", 2); }, "Punch 2"},
        {"fighter", "Movement", [](Animator& a) { a.SetInteger("Punch", 1); a.SetFloat("speed", 1); }, "Movement"},
        {"fighter", "Idle", [](Animator& a) { a.SetInteger("HitNumber", 3); a.SetTrigger("HitTrigger"); }, "Attack 3"},
        {"fighter", "Idle", [](Animator& a) { a.SetTrigger("Dead"); }, "Dead"},
        {"fighter", "Movement", [](Animator& a) { a.SetInteger("type", 1); a.SetTrigger("Dead"); }, "Dead Flying"},
        {"fighter", "Movement", [](Animator& a) { a.SetTrigger("Bodyhit"); }, "Bodyhit"},
        {"fighter", "Idle", [](Animator& a) { a.SetBool("carrystate", true); a.SetFloat("speed", 1); }, "Carry"},
        {"fighter", "Movement", [](Animator& a) { a.SetBool("flymode", true); }, "Fly"},
        {"fighter", "Idle", [](Animator& a) { a.SetBool("Hulk", true); }, "Idle 0"},
        {"fighter", "Attack 1",
         [](Animator& a) { a.SetTrigger("ActionToReaction"); a.SetInteger("ReactionNumber", 2); a.SetTrigger("ReactionTrigger"); },
         "Reaction 2"},
        {"fighter", "Carry", [](Animator& a) { a.SetBool("carrystate", true); a.SetFloat("speed", 1); a.SetInteger("Punch", 1); }, "Carry"},
        // Carrying someone and standing still: the idle, from which the hero can still strike.
        {"fighter", "Carry", [](Animator& a) { a.SetBool("carrystate", true); }, "Idle"},
        {"brawler", "Firststate", [](Animator& a) { a.SetInteger("hitnumber", 3); }, "Punch 3"},
        {"brawler", "Punch 1", [](Animator& a) { a.SetInteger("type", 2); a.SetTrigger("Dead"); }, "Dead"},
        {"duelist", "Movement", [](Animator& a) { a.SetInteger("HitNumber", 4); a.SetTrigger("HitTrigger"); }, "Attack 4"},
        {"duelist", "Attack 1", [](Animator& a) { a.SetTrigger("Death"); }, "Dead"},
        {"person", "Idle", [](Animator& a) { a.SetBool("Idle", false); a.SetBool("staticidle", true); }, "staticidle"},
        {"person", "Hanging", [](Animator& a) { a.SetTrigger("FreeFall"); }, "FreeFall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.from + " -> " + c.expect);
        Animator* a = animator("Actor", c.controller);
        // Starting the state directly lets a row begin anywhere, such as "Attack 1" or "Hanging",
        // without first finding the parameters that lead there.
        a->Play(c.from);
        c.set(*a);
        Engine::runFrames(30, kFrame);  // half a second: through the blend into the state
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(c.expect)) << "in " << a->GetCurrentAnimatorStateInfo(0).name();
        // The next row creates another object named "Actor", so this one is destroyed and a frame
        // is run before that.
        GameObject::Destroy(&a->gameObject());
        Engine::frame(kFrame);
    }
    // The fixture clears the log before the test, so this covers every row above. A line at any
    // level but Info fails, even if the row that caused it reached its state.
    for (const Log::Line& l : Log::since(0)) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

// Both triggers are set before a frame runs, so the controller has to settle on the death although
// a hit is waiting too. After one second, 60 frames, another hit arrives and a further second must
// not bring the body back. The tag is checked instead of a state name, so whichever death state is
// chosen will do.
TEST_F(AnimTest, DeathsHoldAgainstLaterHits) {
    for (const char* c : {"fighter", "brawler"}) {
        SCOPED_TRACE(c);
        Animator* a = animator("Actor", c);
        a->SetTrigger("Bodyhit");  // the hit that empties the health, then the one that kills
        a->SetTrigger("Dead");
        Engine::runFrames(60, kFrame);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Death"));
        a->SetTrigger("Bodyhit");
        Engine::runFrames(60, kFrame);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Death"));
        GameObject::Destroy(&a->gameObject());
        Engine::frame(kFrame);
    }
}

// The hero's free-roam punch keeps "Punch" at 1 for the 0.7 s of its colliders: the punch
// must still be playing when it is cleared, so one press gives one punch.
TEST_F(AnimTest, OneFreeRoamPressPlaysOneAttack) {
    for (const char* param : {"Punch", "Kick"}) {
        SCOPED_TRACE(param);
        Animator* a = animator("Hero", "fighter");
        a->SetInteger(param, 1);
        // Counts entries, not frames: a name is counted only when it differs from the one seen a
        // frame earlier. An attack lasting 40 frames adds 1, and one that returns to the guard and
        // starts again adds 2.
        int entered = 0;
        std::string last;
        // 150 frames are 2.5 s, leaving 1.8 s after the parameter is cleared in which a second
        // attack would show itself.
        for (int f = 0; f < 150; ++f) {
            // Cleared before frame 42 is run. Frames 0 to 41 have passed by then, and 42 / 60 is
            // 0.7 s.
            if (f == 42) a->SetInteger(param, 0);  // off_p_col after 0.7 s
            Engine::frame(kFrame);
            std::string now(a->GetCurrentAnimatorStateInfo(0).name());
            if (now != last && (now == "Punch 1" || now == "KB_p_MidKickStraight_R")) ++entered;
            last = now;
        }
        EXPECT_EQ(entered, 1);
        EXPECT_EQ(last, "Idle 1") << "the guard is held after the attack";
        GameObject::Destroy(&a->gameObject());
        Engine::frame(kFrame);
    }
}
