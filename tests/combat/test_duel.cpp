// The one-on-one duel: the hero's six attacks and their window, blows landing once per physics
// step (twice for a two-handed punch on one body), the fighter's reactions by state, the duel
// fighter's attack rhythm and range, its blows on the hero's bar and the defeat, slow motion,
// its death and removal reported to the chain, and reaction numbers reset on whoever was struck.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/autopilot.h"

#include "combat/Fighter.h"
#include "combat/FighterEnemy.h"
#include "combat/HulkTransformManager_AR.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "missions/TargetPod.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/nav/nav_system.h"
#include "missions/Ironman_Controler.h"
#include "platform/core/time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/missions/fixtures.h"

namespace rt::test {
namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

// Every test starts from a freshly loaded duel scene. The accessors look their object up on each
// call, so they stay right after a reload, whereas a reference kept from before `fresh()` and
// `load()` belongs to the old scene.
struct Duel : MissionTest {
    void SetUp() override { load(); }
    void load() {
        ASSERT_NE(loadTestFile("combat/scenes/duel.json"), nullptr);
        frames(1);
    }
    // Counts frames of unscaled time: under slow motion each one still takes 0.02 s from the
    // caller but moves the game clock by less.
    static void steps(int n) { Engine::runFrames(n, kStep); }
    Fighter& hero() { return component<Fighter>("Hero"); }
    FighterEnemy& foe() { return component<FighterEnemy>("Duelist"); }
    Animator& heroAnim() { return component<Animator>("Hero"); }
    Animator& foeAnim() { return component<Animator>("Duelist"); }
    float heroBar() { return component<Image>("HeroLife").fillAmount(); }
    // Only one side fights: the other keeps still.
    void heroOnly() { foe().setEnabled(false); }
    void foeOnly() { hero().setEnabled(false); }
    // The hero strikes from "Idle" and the fighter stands ready in "Movement".
    void ready() {
        // Both states are forced, because the outcome of a press or a blow depends on the animator
        // state at that moment.
        heroAnim().Play("Idle");
        foeAnim().Play("Movement");
    }
};

TEST_F(Duel, EachButtonStartsItsAttackFromIdleOnly) {
    heroOnly();
    struct Case { void (Fighter::*press)(); int number; const char* limb; float window; const char* layer; bool both; };
    // Each row gives the attack's number, the limb whose collider must be armed, how long the blow
    // can land in seconds, the layer name it looks for, and whether a second limb is armed as
    // well.
    const Case cases[] = {
        {&Fighter::PunchButton1, 1, "Hero/RightHand", 0.5f, "Head", false},
        {&Fighter::PunchButton2, 2, "Hero/RightHand", 1.5f, "Body", true},
        {&Fighter::PunchButton3, 3, "Hero/LeftUpperHand", 0.3f, "Body", false},
        {&Fighter::KickButton1, 4, "Hero/RightLeg", 0.4f, "Body", false},
        {&Fighter::KickButton2, 5, "Hero/RightLeg", 0.4f, "Head", false},
        {&Fighter::KickButton3, 6, "Hero/RightLeg", 0.5f, "Body", false},
    };
    // The scene is reloaded for each attack, so refs and animator values left by one press cannot
    // satisfy the checks of the next. `fresh()` drops the earlier `heroOnly()`, hence the repeated
    // call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        fresh();
        load();
        heroOnly();
        Fighter& f = hero();
        heroAnim().Play("Attack 1");  // busy: nothing happens, not even "HitNumber"
        (f.*c.press)();
        EXPECT_EQ(heroAnim().GetInteger("HitNumber"), 0);
        EXPECT_EQ(f.reactionNumberRef, 0);
        EXPECT_TRUE(f.layerMaskNameRef.empty());

        heroAnim().Play("Idle");
        (f.*c.press)();
        EXPECT_EQ(heroAnim().GetInteger("HitNumber"), c.number);
        EXPECT_TRUE(heroAnim().GetBool("HitTrigger"));
        EXPECT_EQ(f.otherRef.get(), at(c.limb).GetComponent<Collider>());
        // `otherRef2` is set for the two-handed punch alone, and it is what makes that punch land
        // twice on one body.
        EXPECT_EQ(f.otherRef2.get() != nullptr, c.both);
        EXPECT_EQ(f.reactionNumberRef, c.number);
        EXPECT_FLOAT_EQ(f.hitBoxCollisionActiveTime, c.window);
        EXPECT_EQ(f.layerMaskNameRef, c.layer);
        steps(6);  // 0.12 s
        EXPECT_EQ(heroAnim().GetInteger("HitNumber"), 0) << "reset 0.1 s after the press";
    }
}

TEST_F(Duel, BlowsLandOncePerPhysicsStepAndTwiceForTheTwoHandedPunch) {
    heroOnly();
    struct Case { void (Fighter::*press)(); float perStep; };
    // The two-handed punch takes 0.08 for each hand, so three steps bring the health to 1 - 3 *
    // 0.16 = 0.52, against 1 - 3 * 0.15 = 0.55 for the single punch.
    for (Case c : {Case{&Fighter::PunchButton1, 0.15f}, Case{&Fighter::PunchButton2, 2 * 0.08f}}) {
        SCOPED_TRACE(c.perStep);
        fresh();
        load();
        heroOnly();
        ready();
        (hero().*c.press)();
        // The fighter held ready: every step while the window is open takes the share again.
        for (int k = 1; k <= 3; ++k) {
            // A blow puts the fighter into a reaction, and a reacting fighter takes no damage.
            // Without this line the later steps of the loop could not be counted on to hurt it.
            foeAnim().Play("Movement");
            steps(1);
            EXPECT_NEAR(foe().enemyHealthAmount, 1 - k * c.perStep, 1e-5f) << "step " << k;
            EXPECT_FLOAT_EQ(foe().hideEnemyHealthAmount, Fighter::kBarShown);
            EXPECT_NEAR(component<Image>("EnemyBar/Fill").fillAmount(), 1 - k * c.perStep, 1e-5f);
        }
    }
}

TEST_F(Duel, TheFighterStruckReactsByItsState) {
    heroOnly();
    struct Case { const char* state; bool reacts; bool fromAction; };
    // The three states cover a ready fighter, one interrupted in its own attack, which also raises
    // "ActionToReaction", and one already reacting, which ignores the blow and keeps its full
    // health.
    for (Case c : {Case{"Movement", true, false}, Case{"Attack 3", true, true}, Case{"Reaction 2", false, false}}) {
        SCOPED_TRACE(c.state);
        fresh();
        load();
        heroOnly();
        ready();
        hero().KickButton1();
        foeAnim().Play(c.state);
        // Calling the step directly runs the hero's hit test alone. The state just forced is the
        // one it sees, and the triggers can be read before a frame of animation uses them.
        hero().FixedUpdate();
        EXPECT_EQ(foeAnim().GetBool("ReactionTrigger"), c.reacts);
        EXPECT_EQ(foeAnim().GetInteger("ReactionNumber"), c.reacts ? 4 : 0);
        EXPECT_EQ(foeAnim().GetBool("ActionToReaction"), c.fromAction);
        EXPECT_NEAR(foe().enemyHealthAmount, c.reacts ? 0.85f : 1.0f, 1e-6f);
    }
}

TEST_F(Duel, TheWindowClosesAndMovementClearsTheAttack) {
    heroOnly();
    ready();
    hero().PunchButton3();  // 0.3 s
    foeAnim().Play("Movement");
    steps(1);
    const float afterOne = foe().enemyHealthAmount;
    EXPECT_LT(afterOne, 1.0f);
    for (int k = 0; k < 20; ++k) {
        foeAnim().Play("Movement");
        // The hero is held in an attack state because "Movement" would clear the refs and end the
        // attack early, hiding the moment at which the window itself runs out.
        heroAnim().Play("Attack 3");
        steps(1);
    }
    // One step plus twenty makes 21, but 0.3 / 0.02 = 15 of them may land, giving 1 - 2.25 =
    // -1.25. The health can stay below zero here because the fighter's script is switched off and
    // does not handle its death.
    EXPECT_NEAR(foe().enemyHealthAmount, 1 - 15 * 0.15f, 1e-4f) << "a 0.3 s window holds 15 steps";
    EXPECT_EQ(hero().reactionNumberRef, 3) << "a spent window keeps its refs";
    heroAnim().Play("Movement");
    // Slow motion has to be set through the duel's own function: a time scale set directly with
    // `Time` is left alone by walking, as a later test checks.
    duel::setSlowMotion(0.3f);
    steps(1);
    EXPECT_EQ(hero().reactionNumberRef, 0);
    EXPECT_TRUE(hero().layerMaskNameRef.empty());
    EXPECT_EQ(hero().otherRef.get(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "walking restores normal time";
}

TEST_F(Duel, ReactionNumbersResetOnTheCharacterStruck) {
    heroOnly();
    // The 7 is a marker. A reset sent to whichever enemy a tag search finds first would wipe it,
    // while the fighter really struck would keep its 1.
    component<Animator>("Decoy").SetInteger("ReactionNumber", 7);  // the first object tagged Enemy
    ready();
    hero().PunchButton1();
    steps(1);
    EXPECT_EQ(foeAnim().GetInteger("ReactionNumber"), 1);
    steps(6);
    EXPECT_EQ(foeAnim().GetInteger("ReactionNumber"), 0);
    EXPECT_EQ(component<Animator>("Decoy").GetInteger("ReactionNumber"), 7);
}

TEST_F(Duel, LookAtEnemyTurnsToTheNearestAndLeavesTheHeroAloneWithoutEnemies) {
    heroOnly();
    // The hero first faces along X, so that turning to the duelist along Z shows. The second half
    // starts from the same angle, and there staying put is the expected result.
    at("Hero").transform().setEulerAngles({0, 90, 0});
    hero().LookAtEnemy();
    EXPECT_LT(distance(at("Hero").transform().forward(), {0, 0, 1}), 1e-4f) << "the duelist, not the far decoy";
    for (const char* e : {"Decoy", "Duelist"}) at(e).SetActive(false);
    at("Hero").transform().setEulerAngles({0, 90, 0});
    hero().LookAtEnemy();
    EXPECT_LT(distance(at("Hero").transform().forward(), {1, 0, 0}), 1e-4f);
}

// The duel fighter placed `ahead` metres in front of the hero, facing it.
void place(float ahead) { GameObject::Find("Duelist")->transform().setPosition({0, 0, ahead}); }

TEST_F(Duel, TheFighterAttacksInRangeAtMostEveryTwoSeconds) {
    foeOnly();
    place(2.5f);
    std::vector<float> moves;  // scaled seconds at which a move started
    float t = 0;
    int seen = 0;
    for (int k = 0; k < 260; ++k) {  // 5.2 s
        steps(1);
        // Time is added up scaled, because the two-second gate is checked in game seconds and the
        // fighter's own moves can slow the clock.
        t += kStep * Time::timeScale();
        // A change in `slowMoCount` stands for a started move. It is compared for difference, not
        // for growth, since the count also falls back from 3 to 1 after a slow blow.
        if (foe().slowMoCount != seen) {
            seen = foe().slowMoCount;
            moves.push_back(t);
        }
        if (foeAnim().GetCurrentAnimatorStateInfo(0).IsName("Dead")) break;
    }
    ASSERT_GE(moves.size(), 2u);
    EXPECT_LE(moves[0], 2 * kStep) << "at once";
    EXPECT_GE(moves[1] - moves[0], 2.0f - 1e-4f) << "not earlier";
    EXPECT_LE(moves[1] - moves[0], 2.0f + 3 * kStep) << "the gate reopens in the frame step, the ray looks in the next physics step";
    EXPECT_FLOAT_EQ(heroBar(), 1.0f) << "2.5 m is out of reach of its fists";

    fresh();
    load();
    foeOnly();
    place(3.0f);
    steps(100);
    EXPECT_EQ(foe().slowMoCount, 0);
    // The gate is still open after two seconds, so it was the distance of 3 m that held the
    // fighter back and not a move already spent.
    EXPECT_TRUE(foe().attackCheck);
}

TEST_F(Duel, TheFighterHurtsTheHeroByTheHeroState) {
    foeOnly();
    struct Case { const char* state; bool reacts; bool fromAction; };
    // The hero's rule differs from the fighter's: a walking hero is not hurt at all, while one
    // standing in "Idle" or caught in an attack loses a tenth of the bar.
    for (Case c : {Case{"Idle", true, false}, Case{"Attack 2", true, true}, Case{"Movement", false, false}}) {
        SCOPED_TRACE(c.state);
        fresh();
        load();
        foeOnly();
        foe().attackCheck = false;  // no move of its own meanwhile
        ready();
        foe().PunchButton1();
        foeAnim().Play("Attack 1");
        heroAnim().Play(c.state);
        foe().FixedUpdate();
        EXPECT_EQ(heroAnim().GetBool("ReactionTrigger"), c.reacts);
        EXPECT_EQ(heroAnim().GetInteger("ReactionNumber"), c.reacts ? 1 : 0);
        EXPECT_EQ(heroAnim().GetBool("ActionToReaction"), c.fromAction);
        EXPECT_NEAR(heroBar(), c.reacts ? 0.9f : 1.0f, 1e-6f);
        // Still in the window and the hero put back where it was struck: one move lands once.
        heroAnim().Play(c.state);
        // A second landing would bring the bar to 0.8. The fighter's move is used up by its first
        // hit, unlike the hero's, which lands again in each step of its window.
        foe().FixedUpdate();
        EXPECT_NEAR(heroBar(), c.reacts ? 0.9f : 1.0f, 1e-6f);
    }
}

TEST_F(Duel, TheTenthHitFailsTheMissionOnce) {
    foeOnly();
    foe().attackCheck = false;
    ready();
    // The count of advertisement calls is taken beforehand and subtracted, so calls made earlier
    // do not matter.
    const int ads = hostCalls("ShowAD");
    // Ten hits of 0.1 empty the bar. The last two strike a hero already beaten, and must neither
    // push the bar below zero nor report the failure again.
    for (int k = 1; k <= 12; ++k) {  // twelve moves, each landing once
        foeAnim().Play("Movement");
        foe().PunchButton1();
        foeAnim().Play("Attack 1");
        heroAnim().Play("Idle");
        foe().FixedUpdate();
        EXPECT_EQ(on("Results/failedPanel"), k >= 10) << "hit " << k;
    }
    EXPECT_EQ(heroBar(), 0.0f);
    EXPECT_EQ(hostCalls("ShowAD") - ads, 1) << "OnFail once";
}

TEST_F(Duel, ThirdHeavyBlowRunsSlowThenHalfSpeedForOneStep) {
    foeOnly();
    place(10);  // out of its sight: only the moves it is given
    foe().attackCheck = false;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        Time::setTimeScale(1);
        foeAnim().Play("Movement");
        // A kick is mixed in to show that both kinds of blow advance the same count.
        k == 2 ? foe().KickButton1() : foe().PunchButton1();
        foeAnim().Play("Attack 1");
        foe().FixedUpdate();
        EXPECT_FLOAT_EQ(Time::timeScale(), k == 3 ? 0.3f : 1.0f);
        EXPECT_EQ(foe().slowMoCount, k);
        // What is left of the window is cut to less than one 0.02 s step, so the next call closes
        // it without waiting out the full time.
        foe().hitBoxCollisionActiveTime = 0.01f;
        foe().FixedUpdate();  // the window runs out
        EXPECT_FLOAT_EQ(Time::timeScale(), k == 3 ? 0.5f : 1.0f);
        EXPECT_TRUE(foe().layerMaskNameRef.empty());
    }
    // With no move pending, this further step ends the half speed. The count restarts at 1 instead
    // of 0, so two more moves bring it to 3 again.
    foe().FixedUpdate();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(foe().slowMoCount, 1) << "so every second heavy blow from now on is slow";
}

TEST_F(Duel, NeitherSideUndoesATimeScaleTheDuelDidNotSet) {
    // The advertisement panel nearly stops time; walking or an idle fighter must not restart it.
    Time::setTimeScale(0.001f);
    // This covers the hero's walking branch and the fighter's idle branch, the two places where
    // normal speed is restored after slow motion.
    heroAnim().Play("Movement");
    hero().FixedUpdate();
    foe().FixedUpdate();  // no move pending: its window is long spent
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
}

TEST_F(Duel, AFighterAtOrBelowZeroAlwaysDiesAndIsCountedFiveSecondsLater) {
    // The values are exactly zero, a small overshoot and a large one. A death check that waited
    // for one exact value would miss some of them and leave the fighter standing.
    for (float drop : {-0.10f, -0.25f, 0.0f}) {  // -0.25 jumps past the dead value in one step
        SCOPED_TRACE(drop);
        fresh();
        // Set after `fresh()` and before `load()`, so the scene starts up with this mission index
        // already in place.
        GlobalScripts::CurrLevelIndex = 1;  // a chain of two
        load();
        foeOnly();
        place(10);
        foe().enemyHealthAmount = 0.05f;
        foe().hideEnemyHealthAmount = 2;
        steps(1);
        foe().enemyHealthAmount = drop;
        foe().FixedUpdate();
        EXPECT_TRUE(foeAnim().GetBool("Death"));
        EXPECT_FLOAT_EQ(foe().enemyHealthAmount, FighterEnemy::kDeadHealth);
        // It was set to 2 while the fighter was alive and has run down over two physics steps.
        // Dying must not start it again.
        EXPECT_NEAR(foe().hideEnemyHealthAmount, 1.8f, 1e-5f) << "the floating bar keeps its countdown";
        // The trigger is cleared by hand, so that if the next step raised it again the check below
        // would see it.
        foeAnim().ResetTrigger("Death");
        foe().enemyHealthAmount = -0.5f;  // further blows on the body
        foe().FixedUpdate();
        EXPECT_FALSE(foeAnim().GetBool("Death")) << "the death starts once";

        // The two waits stand on either side of the five-second mark: about 4.9 s, when the body
        // is still there, then about 5.1 s, when it is gone and counted.
        steps(int(4.9f / kStep));
        EXPECT_TRUE(on("Duelist"));
        EXPECT_EQ(component<Ironman_Controler>("Mission").enemycount, 0);
        steps(int(0.2f / kStep));
        EXPECT_FALSE(on("Duelist"));
        EXPECT_EQ(component<Ironman_Controler>("Mission").enemycount, 1);
        EXPECT_TRUE(on("Duelist2")) << "the chain brings on the next";
        // Six more seconds is longer than the removal delay, so a second report from the blows on
        // the body would have arrived by now.
        steps(int(6 / kStep));
        EXPECT_EQ(component<Ironman_Controler>("Mission").enemycount, 1) << "counted once";
    }
}

}  // namespace
}  // namespace rt::test

namespace rt::test {
namespace {

// Mission 2 of "Scene 6" is the chained duel: its group switches the duel on. The input
// system is joined so that the autopilot's buttons and axes reach the game.
struct DuelScene6 : MissionTest {
    DuelScene6() {
        NavSystem::get().clear();
        Engine::addSystem(&input);
        Input::reset();
    }
    // The engine is handed the address of the member `input`, so it must be taken off here, before
    // the member is destroyed. Input and navigation are also cleared so that nothing reaches the
    // next test.
    ~DuelScene6() override {
        Input::reset();
        Engine::removeSystem(&input);
        NavSystem::get().clear();
    }
    InputSystem input;
    static constexpr const char* kGroup = "Missions/Groups/Mission2/Duel";
    void play(int mission) {
        // The index counts from zero, so 1 is mission 2. It is set before loading so that the
        // scene starts in that mission.
        GlobalScripts::CurrLevelIndex = mission;
        ASSERT_NE(loadScene6(), nullptr);
        GameManager::instance->timer = -1e9f;  // no periodic advertisement in these runs
        frames(1);
    }
    static FighterEnemy& rival(int k) { return component<FighterEnemy>(std::string(kGroup) + "/Fighter" + std::to_string(k)); }
    static GameObject* arrowTarget() { return component<TargetPod>(std::string(kGroup) + "/Arrow").arrowTarget.get(); }
};

TEST_F(DuelScene6, OnlyTheDuelMissionTurnsTheDuelOn) {
    // The duel mission comes last on purpose: the checks after the loop read the scene that this
    // final round leaves loaded.
    for (int mission : {0, 1}) {
        SCOPED_TRACE(mission);
        fresh();
        play(mission);
        const bool duel = mission == 1;
        EXPECT_EQ(Log::errorCount(), 0u);
        EXPECT_EQ(component<Fighter>("Player").enabled(), duel);
        EXPECT_EQ(component<Ironman_Controler>("Missions/MissionObject").enabled(), duel);
        EXPECT_EQ(at("Player/Duel").activeSelf(), duel);
        EXPECT_EQ(at("UiCanvas/UIPanel/DuelBars").activeSelf(), duel);
        EXPECT_EQ(at("UiCanvas/UIPanel/HeroHealth").activeSelf(), !duel) << "the duel has its own life bar";
        EXPECT_EQ(component<HulkTransformManager_AR>("Player").enabled(), !duel) << "the large form stands down in the duel";
    }
    auto& chain = component<Ironman_Controler>("Missions/MissionObject");
    EXPECT_EQ(chain.totalenemy, 2);
    EXPECT_EQ(text("UiCanvas/UIPanel/Statement"), "Go Fight with two Gangsters.");
    EXPECT_EQ(arrowTarget(), &rival(1).gameObject());
    EXPECT_TRUE(on(std::string(kGroup) + "/Fighter1"));
    EXPECT_FALSE(on(std::string(kGroup) + "/Fighter2"));
    EXPECT_NEAR(component<Image>("UiCanvas/UIPanel/DuelBars/HeroFrame/Player1Life (1)").fillAmount(), 1, 1e-6f);
}

TEST_F(DuelScene6, TheAttackButtonsStrikeInTheDuelAndPunchFreelyElsewhere) {
    for (int mission : {5, 1}) {  // mission 6 opens with no cut-scene holding the hero

        SCOPED_TRACE(mission);
        fresh();
        play(mission);
        run(4);  // past the intro: the hero stands in "Idle"
        Animator& hero = component<Animator>("Player");
        ASSERT_TRUE(hero.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        // The same button is pressed in both missions and the animator is read with no frame in
        // between, because "HitNumber" goes back to 0 about 0.1 s after a press.
        component<Button>("UiCanvas/mobileControls/Punch2").onClick.invoke();
        const bool duel = mission == 1;
        EXPECT_EQ(hero.GetInteger("HitNumber"), duel ? 2 : 0);
        EXPECT_EQ(hero.GetInteger("Punch") != 0, !duel) << "the free-roam punch stands down in the duel";
        if (duel) { EXPECT_EQ(component<Fighter>("Player").otherRef2.get(), component<Fighter>("Player").hitBoxLeftHand.get()); }
    }
}

TEST_F(DuelScene6, BeatingBothFightersWinsTheMission) {
    play(1);
    // The health is emptied directly, without a fight. The run of 5.1 s then outlasts the five
    // seconds between a fighter's death and its removal, when the next one is brought on.
    rival(1).enemyHealthAmount = 0;
    run(5.1f);
    EXPECT_FALSE(on(std::string(kGroup) + "/Fighter1"));
    EXPECT_TRUE(on(std::string(kGroup) + "/Fighter2"));
    EXPECT_EQ(arrowTarget(), &rival(2).gameObject());
    // One defeat of the two must not win the mission yet.
    EXPECT_FALSE(on("UiCanvas/successPanel"));
    rival(2).enemyHealthAmount = 0;
    run(5.1f);
    EXPECT_TRUE(on("UiCanvas/successPanel"));
}

}  // namespace
}  // namespace rt::test

namespace rt::test {
namespace {

// The autopilot plays the duel mission through the inputs alone: walks up to each fighter in
// turn and strikes with the six attack buttons.
TEST_F(DuelScene6, TheAutopilotWinsTheDuelThroughTheInputs) {
    // The pilot prints its log when this environment variable is set, to any value, and otherwise
    // stays silent.
    app::Autopilot pilot{std::getenv("RT_AUTOPILOT_LOG") ? stdout : nullptr};
    play(1);
    pilot.attach();
    // The limit is 300 s of frames, so a pilot that gets stuck ends in a failed check and not in
    // an endless loop.
    for (int i = 0; i < int(300 / kDt) && !pilot.finished(); ++i) {
        pilot.beforeFrame();
        frames(1);
    }
    // One more look, with no frame after it, lets the pilot take in what the last frame of the
    // loop brought about before its result is read.
    pilot.beforeFrame();
    ASSERT_EQ(pilot.result(), "won") << (pilot.events().empty() ? "" : pilot.events().back());
    EXPECT_EQ(pilot.defeated(), 2);
    const float bar = component<Image>("UiCanvas/UIPanel/DuelBars/HeroFrame/Player1Life (1)").fillAmount();
    // Winning is not enough: the hero must have some life left at the end.
    EXPECT_GT(bar, 0);
    RecordProperty("seconds", std::to_string(pilot.resultTime()));
    std::printf("duel (mission 2): won in %.1f s, hero's bar %.2f\n", pilot.resultTime(), bar);
}

}  // namespace
}  // namespace rt::test
