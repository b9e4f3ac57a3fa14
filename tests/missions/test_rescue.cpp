// The rescue missions: four presses in the fire zone rescue the people, each mission's chain
// of destinations, the countdown to failure, the cut-scenes' slow motion and camera shots, set
// pieces too short for their mission, and the fire-zone flag that must not outlive its zone.
#include <cmath>

#include "fixtures.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "missions/Firechecker.h"
#include "missions/NavMeshMovement.h"
#include "missions/RescueController.h"
#include "missions/SceneEventRelay.h"
#include "missions/TargetPod.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/MoveBehaviour.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/physics/physics.h"
#include "platform/ui/Button.h"

namespace rt::test {
namespace {

// Fixture for the missions on rescue.json. Set pieces are addressed by path, so
// piece("Firerescue", 4) is "Set/Firerescue/4". The accessors look their object up on every call
// and keep nothing, because start() loads a new scene and a reference taken before it belongs to
// the old one. Mission numbers are zero-based here: start(4) plays what the test names call
// mission five.
struct Rescue : MissionTest {
    // The mission index is set before the load, so the scene finds it from its first moment. A
    // failed ASSERT returns from this helper only; the calling test carries on.
    void start(int mission) {
        fresh();
        GlobalScripts::CurrLevelIndex = mission;
        ASSERT_NE(loadFixture("rescue.json"), nullptr);
        GameManager::instance->timer = -1e9f;  // no periodic advertisement slowing time
        frames(1);
    }
    static RescueController& rc() { return component<RescueController>("Mission"); }
    static std::string piece(const char* list, int i) { return std::string("Set/") + list + "/" + std::to_string(i); }
    static bool shown(const char* list, int i) { return on(piece(list, i)); }
    static GameObject* arrowTarget() { return component<TargetPod>("Arrow").arrowTarget.get(); }
    static Animator& animator(std::string_view path) { return component<Animator>(path); }
    static bool carrying() { return animator("Hero").GetBool("carrystate"); }
    static FollowCamera& camera() { return component<FollowCamera>("SmoothCamera"); }
    // Puts the hero (two hit boxes under a kinematic body) somewhere and lets physics report it.
    static void place(Vec3 p) {
        // Setting the transform does not by itself report a trigger; the three steps do. They also
        // move the game clock on by 0.06 s, which counts towards a spray in progress.
        at("Hero").transform().setPosition(p);
        Engine::runFrames(3, 0.02f);
    }
};

TEST_F(Rescue, ThreeSpraysFiveSecondsApartThenAFourthPressRescues) {
    start(1);
    run(7);  // the opening scene is over; the fire zone (element 4) stands at x = 10
    rc().startsprayanim();
    EXPECT_EQ(rc().totalfirecount, 0) << "outside the fire zone a press does nothing";
    place({10, 0, 0});
    // Fatal, because a press outside the zone does nothing and the rest of the test would fail for
    // that one reason.
    ASSERT_TRUE(Firechecker::Firecheck);
    for (int spray = 1; spray <= 3; ++spray) {
        SCOPED_TRACE(spray);
        rc().startsprayanim();
        // The count goes up at the press, not when the spray ends.
        EXPECT_EQ(rc().totalfirecount, spray);
        EXPECT_TRUE(shown("Firerescue", 12) && shown("Firerescue", 13));
        EXPECT_EQ(animator("Hero").GetBool("Paint"), true);
        if (spray == 2) place({20, 0, 0});  // leaving the zone mid-spray does not end it early
        // A spray lasts 5 s. This press comes at 4.8 s, or at 4.86 s on the second spray, whose
        // step out of the zone took 0.06 s. The 0.25 s further down then passes the end: 5.05 s,
        // or 5.17 s on the second spray with both moves counted.
        run(4.8f);
        rc().startsprayanim();
        EXPECT_EQ(rc().totalfirecount, spray) << "a press while the spray runs does nothing";
        // Back inside before the next pass, whose press would otherwise be ignored.
        if (spray == 2) place({10, 0, 0});
        run(0.25f);
        EXPECT_FALSE(shown("Firerescue", 12) || shown("Firerescue", 13));
    }
    EXPECT_FALSE(carrying());
    // With three sprays counted, this press takes the rescue path instead. No frame runs between
    // here and the end of the test, so everything checked below has to happen inside the call. The
    // count stays at 3.
    rc().startsprayanim();
    EXPECT_FALSE(shown("Firerescue", 4));
    EXPECT_TRUE(shown("Firerescue", 10));
    EXPECT_EQ(arrowTarget(), &at(piece("Firerescue", 10)));
    // All four people change pose, including 0 and 1, which are hidden as the carried ones.
    for (int i = 0; i <= 3; ++i) {
        EXPECT_FALSE(animator(piece("Firerescue", i)).GetBool("Idle"));
        EXPECT_TRUE(animator(piece("Firerescue", i)).GetBool("staticidle"));
    }
    EXPECT_TRUE(carrying());
    EXPECT_FALSE(shown("Firerescue", 0) || shown("Firerescue", 1));
    EXPECT_TRUE(shown("Firerescue", 14) && shown("Firerescue", 15) && shown("Firerescue", 16));
    EXPECT_FALSE(Firechecker::Firecheck) << "the fire zone went out with the hero inside";
    EXPECT_EQ(rc().totalfirecount, 3);
}

// Calls the destination step directly, as often as the mission has entries in its list, and checks
// what each call leads to. Trigger handling is left to a later test.
TEST_F(Rescue, EachMissionsDestinationsRunItsChain) {
    // What one destination step leads to. Picking and Picking1 are cut-scenes that hide the UI,
    // NextObjects shows a message for 5 s, Success reports the win, and Nothing does none of
    // these.
    enum What { Nothing, Success, Picking, NextObjects, Picking1 };
    struct Case { int mission; std::vector<What> steps; int countAfter; };
    // The last number is destinpickercount after all the steps. Mission index 1 counts all five of
    // its steps, the last one included although it does nothing, while indexes 0, 4, 5 and 6 stay
    // at 0 however often the step is called.
    const Case cases[] = {
        {0, {Success}, 0},
        {1, {Picking, NextObjects, Picking1, Success, Nothing}, 5},
        {2, {Picking, Success, Nothing}, 3},
        {3, {Picking, Success, Nothing}, 3},
        {4, {Nothing, Nothing}, 0},
        {5, {Nothing}, 0},
        {6, {Nothing, Nothing}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        start(c.mission);
        run(30);  // every opening scene is over
        for (size_t k = 0; k < c.steps.size(); ++k) {
            SCOPED_TRACE(k);
            // A cut-scene can leave the game slowed, as mission index 1 does at 0.7. run() counts
            // real seconds, so the waits below would cover less game time without this reset.
            Time::setTimeScale(1);
            // Starts the countdown anew for every step, so that there is something for the
            // destination to stop.
            rc().starton_failtime();
            run(0.5f);
            // Taken just before the call, so the difference below belongs to this step alone. One
            // advertisement call stands for one OnSuccess.
            const int ads = hostCalls("ShowAD");
            rc().updatecontroles();
            EXPECT_FALSE(rc().timecheck);
            EXPECT_EQ(text("Countdown"), "") << "a destination stops and blanks the countdown";
            EXPECT_EQ(hostCalls("ShowAD") - ads, c.steps[k] == Success ? 1 : 0) << "OnSuccess at once";
            const bool cutScene = c.steps[k] == Picking || c.steps[k] == Picking1;
            EXPECT_EQ(!on("UI"), cutScene);
            if (c.steps[k] == NextObjects) {
                EXPECT_TRUE(on("PersonMsg"));
            }
            // Without putting the index back, the step after a win would run another mission's
            // chain. Other steps get 15 s, enough for the longest cut-scene: mission index 2 takes
            // about 13.1 real seconds.
            if (c.steps[k] == Success) GlobalScripts::CurrLevelIndex = c.mission;  // the win moved it on
            else run(15);
            switch (c.steps[k]) {
                case Picking:
                    if (c.mission == 1) EXPECT_TRUE(shown("Firerescue", 11) && shown("Firerescue", 18));
                    else EXPECT_TRUE(shown(c.mission == 2 ? "Level1" : "Hangwithwall", 7));
                    break;
                case NextObjects:
                    EXPECT_FALSE(on("PersonMsg")) << "hidden 5 s later";
                    EXPECT_TRUE(shown("Firerescue", 5));
                    break;
                case Picking1: EXPECT_TRUE(shown("Firerescue", 17)); break;
                default: break;
            }
            if (cutScene) {
                EXPECT_TRUE(on("UI")) << "the scene hands control back";
            }
        }
        EXPECT_EQ(rc().destinpickercount, c.countAfter);
    }
}

// First runs one countdown frame by frame to its end, then checks which missions start which
// clock.
TEST_F(Rescue, TheCountdownFailsTheMissionOnce) {
    start(1);
    run(7);
    rc().intial_timesetting();
    // One frame leaves 80 - 0.02 = 79.98 s. The label drops the fraction, so it reads 79s and not
    // 80s.
    Engine::frame(0.02f);
    EXPECT_EQ(text("Countdown"), "79s");
    int ads = hostCalls("ShowAD");
    int played = 0;
    // The frame limit ends the loop if the panel never shows. The advertisement check comes before
    // each frame, so the frame that brings the failure is not held to the old count.
    while (!on("Results/failedPanel") && played < 100 * 64) {
        EXPECT_EQ(hostCalls("ShowAD"), ads) << "no failure before time runs out";
        frames(1);
        ++played;
    }
    // The first 0.02 s were played before the loop, hence 79.98 s, give or take two frames.
    EXPECT_NEAR(played * kDt, 80 - 0.02f, 2 * kDt);
    EXPECT_EQ(text("Countdown"), "0s");
    EXPECT_EQ(hostCalls("ShowAD"), ads + 1);
    EXPECT_FALSE(rc().timecheck);
    // Makes sure game time really passes in the next two seconds, so a second report would have
    // the chance to appear.
    Time::setTimeScale(1);
    run(2);
    EXPECT_EQ(hostCalls("ShowAD"), ads + 1) << "the failure is reported once";

    struct Case { int mission; bool rescueClock; };
    // intial_timesetting starts the 80 s clock for indexes 2 and 3, as it did for 1 above, and
    // leaves the others without one. starton_failtime starts 10 s in every case, replacing the 80
    // s where that clock is already running.
    for (Case c : {Case{0, false}, Case{2, true}, Case{3, true}, Case{4, false}, Case{5, false}, Case{6, false}}) {
        SCOPED_TRACE(c.mission);
        start(c.mission);
        rc().intial_timesetting();
        EXPECT_EQ(rc().timecheck, c.rescueClock);
        if (c.rescueClock) {
            EXPECT_FLOAT_EQ(rc().time, 80);
        }
        rc().starton_failtime();
        EXPECT_TRUE(rc().timecheck);
        EXPECT_FLOAT_EQ(rc().time, 10);
    }
}

// Game seconds since the sequence started at which the time scale changes, per scene.
struct Beat { float at; float scale; };

// Runs frames until the SmoothCamera goes away; records each time scale change at its game time.
std::vector<Beat> record(float startTime, float& realSeconds, float limit) {
    // The scale at the call is the starting point and is not recorded; only later changes are.
    // realSeconds is an output, reset here, and counts unscaled frame time.
    std::vector<Beat> seen;
    float scale = Time::timeScale();
    // Remembers that the camera has been seen. An opening may begin with it hidden, and that wait
    // must not be taken for the end of the scene.
    bool shot = on("SmoothCamera");
    realSeconds = 0;
    // The limit is in real seconds, so it is reached even if the game clock slows or stops.
    while (realSeconds < limit) {
        Engine::frame(MissionTest::kDt);
        realSeconds += MissionTest::kDt;
        // The time is read after the frame that made the change, so a beat can be noted up to a
        // frame late; the callers allow for that.
        if (Time::timeScale() != scale) {
            scale = Time::timeScale();
            seen.push_back({float(Time::time()) - startTime, scale});
        }
        if (on("SmoothCamera")) shot = true;
        else if (shot) break;  // the scene's last step hides its camera
    }
    return seen;
}

TEST_F(Rescue, CutScenesSlowTimeAndSwitchTheCamera) {
    struct Case { int mission; bool opening; std::vector<Beat> beats; float gameSeconds, realSeconds; };
    // Real time is each stretch of game time divided by its scale. For mission index 2: 3.2 s at
    // 1, then 1.3 / 0.2 = 6.5 s, then 1 / 0.7 s, then 2 s at 1. Index 1 must stay last, because
    // the checks after the loop look at the state it leaves.
    const Case cases[] = {
        {4, true, {{7.1f, 0.4f}, {9.1f, 0.1f}, {10.1f, 0.6f}, {14.1f, 1}, {21.1f, 0.3f}, {22.1f, 1}}, 27.1f, 44.1f},
        {2, false, {{3.2f, 0.2f}, {4.5f, 0.7f}, {5.5f, 1}}, 7.5f, 3.2f + 6.5f + 1 / 0.7f + 2},
        {3, false, {{2.5f, 0.2f}, {2.9f, 0.7f}, {4.9f, 1}}, 6.9f, 2.5f + 2 + 2 / 0.7f + 2},
        {1, false, {{2.5f, 0.7f}}, 5.1f, 2.5f + 2.6f / 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        start(c.mission);
        // The scenes that are not openings start at the first destination, once the opening has
        // run out. An opening is already under way after start().
        if (!c.opening) {
            run(30);
            rc().updatecontroles();
        }
        const float t0 = float(Time::time());  // the sequence started at this clock
        float real = 0;
        std::vector<Beat> seen = record(t0, real, 60);
        // Fatal, because the loop below indexes both lists by the same number.
        ASSERT_EQ(seen.size(), c.beats.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].at, c.beats[i].at, 0.03f) << i;
            EXPECT_FLOAT_EQ(seen[i].scale, c.beats[i].scale) << i;
        }
        EXPECT_NEAR(float(Time::time()) - t0, c.gameSeconds, 0.05f);
        EXPECT_NEAR(real, c.realSeconds, 0.1f);
    }
    // Mission 2's fire scenes leave the game at 0.7; its message goes 5 s of game time later.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
    EXPECT_TRUE(shown("Firerescue", 19));
    // run() takes real seconds: at 0.7, 4.9 s of game time need 7 s. The next 0.2 s cross the 5 s
    // mark.
    run(4.9f / 0.7f);
    EXPECT_TRUE(shown("Firerescue", 19));
    run(0.2f / 0.7f);
    EXPECT_FALSE(shown("Firerescue", 19));
}

TEST_F(Rescue, MissionFivesOpeningAimsTheCameraStepByStep) {
    start(4);
    struct Shot { float at; int target; float distance, height, heightDamp, rotationDamp; };
    // Times are read against the game clock itself, so frames are run until it gets there, however
    // slowed the scene is. The samples lie just after a change: 7.15 and 22.2 follow the time
    // scale beats at 7.1 and 22.1. The last two shots differ in rotation damping alone.
    const Shot shots[] = {{3.05f, 3, 10, 5, 2, 3}, {7.15f, 6, 1, 0, 5, 0}, {15.2f, 7, 5, 1, 2, 3}, {22.2f, 7, 5, 1, 2, 0}};
    EXPECT_FALSE(on("SmoothCamera"));
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.at);
        while (Time::time() < s.at) frames(1);
        EXPECT_TRUE(on("SmoothCamera"));
        EXPECT_EQ(camera().target.get(), &at(piece("FreeFall", s.target)));
        EXPECT_FLOAT_EQ(camera().distance, s.distance);
        EXPECT_FLOAT_EQ(camera().height, s.height);
        EXPECT_FLOAT_EQ(camera().heightDamping, s.heightDamp);
        EXPECT_FLOAT_EQ(camera().rotationDamping, s.rotationDamp);
    }
    // The faller starts from the local pose of element 4.
    EXPECT_EQ(at(piece("FreeFall", 0)).transform().position(), at(piece("FreeFall", 4)).transform().localPosition());
}

TEST_F(Rescue, MissionOnesOpeningEndsWithTheHeroCarryingAtTheCatch) {
    start(0);
    EXPECT_FALSE(on("UI"));
    run(0.2f);
    EXPECT_FALSE(on("Hero"));
    EXPECT_TRUE(on("SmoothCamera"));
    EXPECT_EQ(camera().target.get(), &at(piece("B_FreeFall", 12)));
    while (Time::time() < 7.2) frames(1);
    EXPECT_FALSE(on("SmoothCamera")) << "hidden from step 4 on";
    // Checked on every frame, so a camera that flickers back for one frame is caught. The 40 s
    // bound lets a hero who never returns fail the time check below instead of hanging the test.
    while (!on("Hero") && Time::time() < 40) {
        frames(1);
        EXPECT_FALSE(on("SmoothCamera"));
    }
    EXPECT_NEAR(Time::time(), 24.4, 0.1);
    EXPECT_TRUE(carrying());
    EXPECT_TRUE(shown("Level1", 6));
    EXPECT_TRUE(on("UI"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    const Transform& pose = at(piece("B_FreeFall", 22)).transform();
    EXPECT_LT((at("Hero").transform().position() - pose.position()).length(), 1e-4f);
    EXPECT_NEAR(at("Hero").transform().eulerAngles().y, 90, 0.01f);
    EXPECT_EQ(arrowTarget(), &at(piece("B_FreeFall", 21)));
}

TEST_F(Rescue, MissionSevensRescueLiftsThePersonAndHandsBackControl) {
    start(6);
    run(7);
    EXPECT_TRUE(shown("LayonGround", 4) && shown("LayonGround", 6));
    // This reference stays good through the scene because the person is switched off at the end,
    // not destroyed.
    GameObject& person = at(piece("LayonGround", 4));
    // Starts the scene by name, without a destination. Joystick input and UI are expected off
    // before any frame has run.
    rc().StartSequence("showpickingscene");
    EXPECT_TRUE(component<MoveBehaviour>("Hero").offjoystickinput);
    EXPECT_FALSE(on("UI"));
    run(1.05f);
    EXPECT_NEAR(at("Hero").transform().eulerAngles().y, 45, 0.01f);
    run(2);
    EXPECT_EQ(person.transform().parent(), &at(piece("LayonGround", 3)));
    // The person takes over the numbers of element 3's own local position while being its child,
    // so it sits at its parent's origin only if those numbers are zero.
    EXPECT_EQ(person.transform().localPosition(), at(piece("LayonGround", 3)).transform().localPosition());
    run(1);
    EXPECT_FALSE(person.activeSelf() || shown("LayonGround", 6));
    EXPECT_TRUE(shown("LayonGround", 5) && shown("LayonGround", 7));
    EXPECT_TRUE(carrying());
    EXPECT_TRUE(on("UI"));
    EXPECT_FALSE(component<MoveBehaviour>("Hero").offjoystickinput);
    EXPECT_EQ(arrowTarget(), &at(piece("LayonGround", 7)));
}

// Every mission is driven through all its entry points with lists that end too early. Steps
// without their element must be skipped and logged, and the rest must go on.
TEST_F(Rescue, SetPiecesTooShortAreLoggedAndSkipped) {
    for (int L = 0; L < 7; ++L) {
        SCOPED_TRACE(L);
        fresh();
        GlobalScripts::CurrLevelIndex = L;
        ASSERT_NE(loadFixture("rescue.json"), nullptr);
        GameManager::instance->timer = -1e9f;
        RescueController& r = rc();
        // start() is not used here because it runs a frame: the lists have to be cut before the
        // opening takes its first step.
        for (auto* list : {&r.Level1, &r.LayonGround, &r.Hangwithwall, &r.Firerescue, &r.FreeFall, &r.B_FreeFall})
            list->resize(list == &r.Firerescue ? 5 : 2);  // the fire zone stays, element 5 on is missing
        r.Arrow.reset();
        run(30);
        // Set by hand, since the hero is never moved into the zone and presses would be ignored.
        Firechecker::Firecheck = true;
        // Three sprays, the rescue press and one more. Waiting 5.1 s lets each 5 s spray finish
        // before the next press.
        for (int press = 0; press < 5; ++press) {
            r.startsprayanim();
            run(5.1f);
        }
        // Five destinations match the longest chain, that of mission index 1.
        for (int d = 0; d < 5; ++d) {
            Time::setTimeScale(1);
            r.updatecontroles();
            run(8);
        }
        Time::setTimeScale(1);
        for (const char* s : {"showscene", "showpickingscene", "showpickingscene1"}) r.StartSequence(s);
        run(30);
        // A skipped step is logged below error level: no errors, yet the log is not empty.
        EXPECT_EQ(Log::errorCount(), 0u);
        EXPECT_FALSE(Log::since(0).empty());
    }
    EXPECT_TRUE(Log::contains("RescueController: Firerescue has no element 12 (it holds 5); step skipped"));
}

TEST_F(Rescue, TheFireZoneFlagFollowsTheHeroAndGoesWithItsZone) {
    start(1);
    run(7);  // the opening switched the fire zone (element 4) on
    GameObject& hero = at("Hero");
    GameObject& zone = at(piece("Firerescue", 4));
    // Works on the hero of the scene loaded above, so it must not be called after the reload at
    // the end of the test.
    auto stepTo = [&](Vec3 p) {
        hero.transform().setPosition(p);
        Engine::runFrames(3, 0.02f);
    };
    stepTo({10, 0, 0});
    EXPECT_TRUE(Firechecker::Firecheck);
    stepTo({10, 0, 1.5f});
    EXPECT_TRUE(Firechecker::Firecheck) << "still inside";
    stepTo({20, 0, 0});
    EXPECT_FALSE(Firechecker::Firecheck);
    stepTo({10, 0, 0});
    ASSERT_TRUE(Firechecker::Firecheck);
    // No physics step follows, so the flag has to be cleared by the switch itself and not by an
    // exit report.
    zone.SetActive(false);
    EXPECT_FALSE(Firechecker::Firecheck) << "switched off with the hero inside";
    // The hero has not moved; switching the zone on again makes physics report him as entering
    // afresh.
    zone.SetActive(true);
    Engine::runFrames(3, 0.02f);
    // Fatal, because the last check proves nothing unless the flag is set when the scene goes.
    ASSERT_TRUE(Firechecker::Firecheck);
    ASSERT_NE(loadFixture("rescue.json"), nullptr);
    EXPECT_FALSE(Firechecker::Firecheck) << "the zone's scene went away";
}

TEST_F(Rescue, ADestinationCountsOnceForTheHerosBody) {
    start(2);
    run(7);
    at("Hero").transform().setPosition({-10, 0, 0});
    Engine::runFrames(3, 0.02f);
    // Counting per collider would give 2 here and skip a step of the mission's chain.
    EXPECT_EQ(rc().destinpickercount, 1) << "two hit boxes entered; one destination step";
    EXPECT_FALSE(on("Destination"));
    EXPECT_TRUE(Log::contains("player"));
}

// "Scene 6" as the game loads it: each set piece as long as its mission needs, every element there.
TEST_F(Rescue, SceneSixHoldsEveryRescueSetPiece) {
    GlobalScripts::CurrLevelIndex = 1;
    Scene* s = loadScene6();
    // Reports each error with its text, which a bare count would not show.
    for (auto& l : Log::since(0))
        if (l.level == LogLevel::Error) ADD_FAILURE() << l.text;
    ASSERT_NE(s, nullptr);
    RescueController& r = component<RescueController>("Missions/MissionObject");
    struct Case { const char* name; const std::vector<ObjectRef<GameObject>>* list; size_t size; };
    // The sizes cover the indexes used in the tests above, such as Firerescue 19, LayonGround 7
    // and FreeFall 7. Whoever adds a step that needs a further element has to raise the size here
    // and in the scene.
    for (Case c : {Case{"Level1", &r.Level1, 10}, Case{"LayonGround", &r.LayonGround, 8}, Case{"Hangwithwall", &r.Hangwithwall, 10},
                   Case{"Firerescue", &r.Firerescue, 20}, Case{"FreeFall", &r.FreeFall, 8}, Case{"B_FreeFall", &r.B_FreeFall, 24}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.list->size(), c.size);
        for (size_t i = 0; i < c.size; ++i) EXPECT_NE((*c.list)[i].get(), nullptr) << i;
    }
    for (auto* ref : {&r.UIcanvas, &r.SmoothCamera, &r.Player, &r.Arrow, &r.personmsg}) EXPECT_NE(ref->get(), nullptr);
    EXPECT_NE(r.timecountdown.get(), nullptr);
    EXPECT_NE(r.sj.get(), nullptr);
    ASSERT_NE(r.Arrow.get(), nullptr);
    EXPECT_NE(r.Arrow->GetComponent<TargetPod>(), nullptr);
}

// Scene 6 played through its own bindings: mission 1's catch ends in the infirmary, mission 2's
// fire is sprayed out with the HUD's button from inside the fire zone.
struct SceneSixRescue : Rescue {
    // Use this instead of the inherited rc(), which looks for "Mission". The other inherited
    // helpers that name "Hero", "Set" or "SmoothCamera" are also bound to the small fixture's
    // paths.
    RescueController& mission() { return component<RescueController>("Missions/MissionObject"); }
    void play(int L) {
        fresh();
        GlobalScripts::CurrLevelIndex = L;
        ASSERT_NE(loadScene6(), nullptr);
        GameManager::instance->timer = -1e9f;
        frames(1);
    }
    // Sets the position in one go, with nothing in between touched, and then gives physics three
    // steps to report the arrival.
    static void walkTo(const char* path) {
        at("Player").transform().setPosition(at(path).transform().position());
        Engine::runFrames(3, 0.02f);
    }
};

TEST_F(SceneSixRescue, MissionOneCarriesTheCaughtPrisonerToTheInfirmary) {
    play(0);
    EXPECT_FALSE(on("UiCanvas/mobileControls"));
    run(0.2f);
    EXPECT_FALSE(on("Player"));
    while (!on("Player") && Time::time() < 40) frames(1);
    EXPECT_NEAR(Time::time(), 24.4, 0.1);
    EXPECT_TRUE(on("Player/RescueGear/CarriedPerson"));
    EXPECT_TRUE(component<Animator>("Player").GetBool("carrystate"));
    EXPECT_FALSE(on("Rescue/B_FreeFall/Faller"));
    EXPECT_EQ(component<TargetPod>("Player/RescueGear/GuideArrow").arrowTarget.get(), &at("Rescue/B_FreeFall/Infirmary"));
    {
        // The first play view: the orbit straight behind the hero at its full distance, with
        // open air round it (posed at the catch, it swung 60 degrees onto the admin block's wall).
        frames(10);
        const OrbitCamera& cam = component<OrbitCamera>("Camera2");
        const Vec3 eye = at("Camera2").transform().position();
        const Vec3 pivot = at("Player").transform().position() + cam.pivotOffset;
        EXPECT_NEAR((eye - pivot).length(), cam.distance, 0.05f);
        EXPECT_NEAR(deltaAngle(cam.yaw, at("Player").transform().eulerAngles().y), 0, 1);
        EXPECT_FALSE(Physics::CheckSphere(eye, 1.5f, cam.collisionMask(), QueryTriggerInteraction::Ignore));
    }
    // Taken before arriving, so the one extra call is the win reported by the infirmary's own
    // trigger.
    const int ads = hostCalls("ShowAD");
    walkTo("Rescue/B_FreeFall/Infirmary");
    EXPECT_EQ(hostCalls("ShowAD"), ads + 1);
    EXPECT_TRUE(on("UiCanvas/successPanel"));
    EXPECT_EQ(Log::errorCount(), 0u);
}

// The fire of mission 2 burns beside the duel; its countdown is the fire's, and it runs only
// once the hero takes the fire on, captioned as the fire's. Left alone, the duel is not lost to it
// (the rival, who would walk up to an idle hero, is told to stand).
TEST_F(SceneSixRescue, MissionTwosCountdownBelongsToTheFireTheHeroTakesOn) {
    play(1);
    component<NavMeshMovement>("Missions/Groups/Mission2/Duel/Fighter1").stopDistanceCode = 1000;
    // Longer than the 80 s countdown, so a clock started by the opening would have failed the
    // mission by now.
    run(120);
    EXPECT_FALSE(on("UiCanvas/failedPanel"));
    EXPECT_EQ(text("UiCanvas/RescueHud/RescueTime"), "");
    EXPECT_FALSE(on("UiCanvas/RescueHud/RescueCaption"));
    EXPECT_FALSE(mission().timecheck);
    component<SceneEventRelay>("Rescue/Firerescue/Blaze").Fire();  // the hero walks into the fire
    // 80 - 0.5 = 79.5 s, shown as 79s. With the 80 s that follow, the clock runs out about half a
    // second before the last check.
    run(0.5f);
    EXPECT_TRUE(on("UiCanvas/RescueHud/RescueCaption"));
    EXPECT_EQ(text("UiCanvas/RescueHud/RescueTime"), "79s");
    run(80);
    EXPECT_TRUE(on("UiCanvas/failedPanel")) << "a rescue taken on and not finished is lost";
}

TEST_F(SceneSixRescue, MissionTwosFireIsSprayedOutFromInsideItsZone) {
    play(1);
    run(7);
    ASSERT_TRUE(on("UiCanvas/RescueHud/SprayBtn"));
    Button& spray = component<Button>("UiCanvas/RescueHud/SprayBtn");
    // Goes through the button's binding in the scene, so a lost binding shows up in the checks
    // that follow.
    spray.onClick.invoke();
    EXPECT_EQ(mission().totalfirecount, 0) << "not in the fire yet";
    walkTo("Rescue/Firerescue/Blaze");
    ASSERT_TRUE(Firechecker::Firecheck);
    for (int i = 0; i < 3; ++i) {
        spray.onClick.invoke();
        EXPECT_TRUE(on("Rescue/Firerescue/Water"));
        run(5.1f);
    }
    // The fourth press is the rescue: the fire goes out and takes the zone flag with it, all
    // within the call.
    spray.onClick.invoke();
    EXPECT_FALSE(on("Rescue/Firerescue/Blaze"));
    EXPECT_FALSE(Firechecker::Firecheck);
    EXPECT_TRUE(on("Player/RescueGear/CarriedPerson") && on("Player/RescueGear/CarriedPerson2"));
    EXPECT_EQ(component<TargetPod>("Player/RescueGear/GuideArrow").arrowTarget.get(), &at("Rescue/Firerescue/SafeZone"));
    EXPECT_EQ(Log::errorCount(), 0u);
}

}  // namespace
}  // namespace rt::test
