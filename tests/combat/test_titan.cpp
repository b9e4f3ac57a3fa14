// The large form and flight stamina: the transform bar charging and the change at full, the
// return, one-blow kills in the large form, stamina drained while the fly button is held and
// refilled after, the forced end of flight with its message, and time scale 0 freezing it all.
#include <cmath>

#include "combat/HealthManager.h"
#include "combat/HulkTransformManager_AR.h"
#include "combat/Stamina_Controls.h"
#include "gameplay/CutScene.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/kits/FlyBehaviour.h"
#include "platform/kits/MoveBehaviour.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/prefs/prefs.h"
#include "platform/render/particle_system.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tween.h"
#include "tests/missions/fixtures.h"

namespace rt::test {
namespace {

struct Titan : MissionTest {
    // input is built after the base class and before this body, so its address is ready here. The
    // engine is given a pointer only, and the destructor takes it back before the member goes.
    Titan() { Engine::addSystem(&input); }
    ~Titan() override { Engine::removeSystem(&input); }
    void SetUp() override {
        ASSERT_NE(loadTestFile("combat/scenes/titan.json"), nullptr);
        frames(1);
    }
    void TearDown() override {
        // Time scale and injected buttons are global, so a test that stops early at an ASSERT
        // would pass a held key or frozen time on to the next one.
        Time::setTimeScale(1);
        Input::injectButton("Fly", false);
        Input::injectButton("Transform", false);
    }
    InputSystem input;

    HulkTransformManager_AR& titan() { return component<HulkTransformManager_AR>("Hero"); }
    FlyBehaviour& fly() { return component<FlyBehaviour>("Hero"); }
    MoveBehaviour& walk() { return component<MoveBehaviour>("Hero"); }
    Animator& anim() { return component<Animator>("Hero"); }
    Image& transformBar() { return component<Image>("Hud/TransformBar"); }
    Image& staminaBar() { return component<Image>("Hud/StaminaBar"); }
    HoldButton& flyButton() { return component<HoldButton>("Hud/FlyBtn"); }
    bool controlsShown() { return on("Results/GameControls") && on("Results/mobileControls") && on("Results/PauseBtn"); }

    // Charges the bar to full and presses the transform button (or its key).
    void transform(bool byKey = false) {
        // Filling the bar by hand spares the 380 frames of charging; one frame lets the component
        // see it full and show the button. The ASSERT leaves only this helper, not the calling
        // test.
        transformBar().setFillAmount(1);
        frames(1);
        ASSERT_TRUE(on("Hud/TitanBtn"));
        if (!byKey) {
            titan().playertransformbighulk();
            return;
        }
        Input::injectButton("Transform", true);
        frames(1);
        Input::injectButton("Transform", false);
    }
    // The fist goes through the enemy's body for a few physics steps, then away.
    void strike() {
        at("Fist").transform().setPosition(at("Enemy/Body").transform().position());
        Engine::runFrames(3, 0.02f);
        at("Fist").transform().setPosition({0, 20, 5});
        Engine::runFrames(3, 0.02f);
    }
};

TEST_F(Titan, TheBarChargesToFullThenOffersTheButton) {
    EXPECT_FALSE(HulkTransformManager_AR::isHulk);
    EXPECT_FALSE(on("Hud/TitanBtn")) << "hidden when the component starts";
    EXPECT_TRUE(on("Hero/Model0")) << "the stored character";
    // 0.05 to 1 at 0.0025 a frame: 380 frames, whatever the frame time.
    const float start = transformBar().fillAmount();
    frames(370);
    // 370 frames bring 0.05 to 0.975. The tolerance covers the rounding of 370 additions and is
    // still less than half a step.
    EXPECT_NEAR(transformBar().fillAmount(), start + 370 * 0.0025f, 1e-3f);
    EXPECT_FALSE(on("Hud/TitanBtn"));
    // 385 frames would make 1.0125, so this checks as well that the bar stops at 1.
    frames(15);
    EXPECT_FLOAT_EQ(transformBar().fillAmount(), 1);
    EXPECT_TRUE(on("Hud/TitanBtn"));
    EXPECT_TRUE(component<Tween>("Hud/TitanBtn/Visual").enabled()) << "the button pulses while offered";
    frames(60);
    EXPECT_FLOAT_EQ(transformBar().fillAmount(), 1) << "a full bar waits for the press";
    EXPECT_FALSE(HulkTransformManager_AR::isHulk);
}

TEST_F(Titan, TheTransformKeyWorksOnlyWhileTheButtonIsOffered) {
    Input::injectButton("Transform", true);
    frames(1);
    Input::injectButton("Transform", false);
    frames(1);
    EXPECT_FALSE(HulkTransformManager_AR::isHulk);
    transform(true);
    EXPECT_TRUE(HulkTransformManager_AR::isHulk);
    EXPECT_FALSE(on("Hud/TitanBtn"));
}

TEST_F(Titan, ThePressStartsTheLargeFormAndTheModelFollowsTwoSecondsLater) {
    transform();
    EXPECT_TRUE(HulkTransformManager_AR::isHulk) << "the large form counts from the press";
    EXPECT_FALSE(on("Hud/TitanBtn"));
    EXPECT_FALSE(component<Tween>("Hud/TitanBtn/Visual").enabled()) << "the pulse stops";
    EXPECT_FALSE(controlsShown());
    EXPECT_TRUE(anim().GetBool("Firethrow")) << "the change animation";
    EXPECT_TRUE(on("Hero/Fx")) << "the change effect";
    EXPECT_GT(component<ParticleSystem>("Hero/Fx").particleCount(), 0u);

    frames(10);
    EXPECT_NEAR(transformBar().fillAmount(), 1 - 10 * 0.001f, 1e-4f) << "the bar drains at once";
    run(1.8f);
    EXPECT_TRUE(on("Hero/Model0")) << "still the character during the change";
    EXPECT_FALSE(on("Hero/Big"));
    run(0.1f);
    EXPECT_FALSE(on("Hero/Model0"));
    EXPECT_TRUE(on("Hero/Big"));
    EXPECT_EQ(anim().avatar, "large");
    EXPECT_TRUE(anim().GetBool("Hulk"));
    EXPECT_TRUE(controlsShown());
    EXPECT_FLOAT_EQ(walk().walkSpeed, 0.15f);
    EXPECT_FLOAT_EQ(walk().runSpeed, 0.5f);
}

TEST_F(Titan, NearEmptyTheHeroTurnsBackAtTheNextStep) {
    // The stored hero is chosen when the scene starts, so the preferences are written after
    // fresh() and before SetUp() loads the scene.
    fresh();
    Prefs::SetInt("SelectedHorse", 1);
    Prefs::SetInt("HeroesOwned", 0b11);  // hero 1 was bought
    SetUp();
    ASSERT_TRUE(on("Hero/Model1"));
    transform();
    run(2.1f);
    ASSERT_TRUE(on("Hero/Big"));

    // The large form lasts about 950 frames; from 0.06 it ends within ten or eleven.
    transformBar().setFillAmount(0.06f);
    int n = 0;
    // The form ends at 0.05, and 0.01 at 0.001 a frame makes ten frames; rounding may cost one
    // more. The limit of 20 ends the loop if the return never comes.
    while (HulkTransformManager_AR::isHulk && n < 20) {
        frames(1);
        ++n;
    }
    EXPECT_FALSE(HulkTransformManager_AR::isHulk);
    EXPECT_NEAR(n, 10, 1);
    EXPECT_LE(transformBar().fillAmount(), 0.05f + 1e-4f);

    // Called directly, the return shows what happens before the scheduler's next pass.
    transform();
    run(2.1f);
    // The bar is still nearly full here: the return itself does not ask for a low bar, only the
    // check that normally starts it does.
    titan().playertransformation();
    EXPECT_FALSE(HulkTransformManager_AR::isHulk);
    EXPECT_FALSE(controlsShown());
    EXPECT_TRUE(anim().GetBool("Firethrow"));
    EXPECT_TRUE(on("Hero/Big")) << "the model changes at the next step, not inside the call";
    frames(1);
    EXPECT_TRUE(on("Hero/Model1"));
    EXPECT_FALSE(on("Hero/Big"));
    EXPECT_EQ(anim().avatar, "rig1");
    EXPECT_TRUE(controlsShown());
    EXPECT_FALSE(anim().GetBool("Hulk"));
    EXPECT_FALSE(on("Hero/Fx"));
    EXPECT_FLOAT_EQ(walk().runSpeed, 0.7f);
    // Back to charging.
    const float f = transformBar().fillAmount();
    frames(4);
    EXPECT_NEAR(transformBar().fillAmount(), f + 4 * 0.0025f, 1e-4f);
}

TEST_F(Titan, AReturnDuringTheChangeKeepsTheCharacter) {
    transform();
    // The return comes 1 s into the change and the 2 s after it run past the moment when the large
    // model was due, so the pending change has to be dropped.
    run(1);
    titan().playertransformation();
    run(2);
    EXPECT_TRUE(on("Hero/Model0"));
    EXPECT_FALSE(on("Hero/Big"));
    EXPECT_EQ(anim().avatar, "rig0");
}

TEST_F(Titan, EveryAcceptedBlowKillsInTheLargeForm) {
    struct Case { bool large; int hpAfterOneBlow; };
    // A normal blow costs 10 in this scene, so one blow leaving 0 can only be the large form's
    // kill.
    for (Case c : {Case{false, 90}, Case{true, 0}}) {
        SCOPED_TRACE(c.large);
        fresh();
        SetUp();
        if (c.large) transform();  // during the change animation already
        strike();
        EXPECT_EQ(component<HealthManager>("Enemy").hp, c.hpAfterOneBlow);
    }
}

TEST_F(Titan, StaminaPaysOnlyForTheFramesTheFlyButtonIsHeld) {
    struct Case {
        const char* how;
        void (*press)(Titan&);
        void (*release)(Titan&);
    };
    const Case cases[] = {
        {"touch", [](Titan& t) { t.flyButton().Press(); }, [](Titan& t) { t.flyButton().Release(); }},
        {"key", [](Titan&) { Input::injectButton("Fly", true); }, [](Titan&) { Input::injectButton("Fly", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fresh();
        SetUp();
        EXPECT_FLOAT_EQ(staminaBar().fillAmount(), 1) << "full when the component starts";
        c.press(*this);
        frames(10);
        c.release(*this);
        frames(1);
        // Flight is a toggle: a button held for ten frames has to count once, or an even number of
        // toggles would have ended it again.
        EXPECT_TRUE(fly().flying()) << "one toggle";
        EXPECT_TRUE(component<Stamina_Controls>("Hero").change_staminarate);
        // Ten frames of drain (the key's release is read a frame late), then refilling.
        const float f = staminaBar().fillAmount();
        // The bounds allow one frame of slack either way: at the lowest 11 drains, 1 - 0.275 =
        // 0.725; at the highest 9 drains and one refill, 1 - 0.225 + 0.03 = 0.805.
        EXPECT_GE(f, 1 - 11 * 0.025f - 1e-4f);
        EXPECT_LE(f, 1 - 9 * 0.025f + 0.03f + 1e-4f);
        // Ten refills give back 0.3, more than the 0.275 that could be missing.
        frames(10);
        EXPECT_FLOAT_EQ(staminaBar().fillAmount(), 1);
        EXPECT_TRUE(fly().flying()) << "releasing does not land";
        EXPECT_FALSE(on("Hud/StaminaText"));
    }
}

TEST_F(Titan, AClickShorterThanAFrameStillFlies) {
    flyButton().Press();
    flyButton().Release();
    // No frame sees the button down, so a check of the held state alone would miss the click.
    frames(1);
    EXPECT_TRUE(fly().flying());
    frames(1);
    EXPECT_TRUE(component<Stamina_Controls>("Hero").change_staminarate) << "the release came after the frame's steps";
}

TEST_F(Titan, HoldingTheFlyButtonRunsTheBarDownAndEndsTheFlight) {
    flyButton().Press();
    int n = 0;
    // 0.9 at 0.025 a frame makes 36 drains; the check below allows 36 to 38 frames. The limit of
    // 60 ends the loop if the message never shows.
    while (!on("Hud/StaminaText") && n < 60) {
        frames(1);
        ++n;
    }
    EXPECT_NEAR(n, 37, 1) << "from full to 0.1 at 0.025 a frame";
    frames(1);
    EXPECT_FALSE(fly().flying()) << "the second toggle ends the flight";
    EXPECT_TRUE(fly().goupcheck) << "and lifts again for 2 s";
    const float f = staminaBar().fillAmount();
    frames(5);
    EXPECT_NEAR(staminaBar().fillAmount(), std::min(1.0f, f + 5 * 0.03f), 1e-4f) << "refills though still held";
    // Past the 2 s of lift but still within the 3 s of the message, which started six frames
    // earlier.
    run(2.5f);
    EXPECT_TRUE(on("Hud/StaminaText"));
    EXPECT_FALSE(fly().goupcheck);
    run(0.6f);
    EXPECT_FALSE(on("Hud/StaminaText")) << "the message shows for 3 s";
    // The button was held all this time, well after the flight was ended for it. The release must
    // not toggle the flight on again.
    flyButton().Release();
    frames(1);
    EXPECT_FALSE(fly().flying()) << "a late release changes nothing";
    EXPECT_FLOAT_EQ(staminaBar().fillAmount(), 1);
}

TEST_F(Titan, TimeScaleZeroFreezesBarsAndDelayedSteps) {
    transform();
    flyButton().Press();
    frames(2);
    Stamina_Controls& stamina = component<Stamina_Controls>("Hero");
    // Called directly, this shows the message and starts its 3 s without running the bar down
    // first.
    stamina.endstaminadecreasing_effects();
    stamina.set_stamina_order(false);  // draining again
    frames(1);
    const float transformFill = transformBar().fillAmount(), staminaFill = staminaBar().fillAmount();
    const float lift = at("Hero").transform().position().y;

    Time::setTimeScale(0);
    // At normal speed 400 frames would take 0.4 off the transform bar and empty the stamina bar,
    // so unchanged values show that both stand still.
    frames(400);
    EXPECT_FLOAT_EQ(transformBar().fillAmount(), transformFill);
    EXPECT_FLOAT_EQ(staminaBar().fillAmount(), staminaFill);
    EXPECT_FALSE(on("Hero/Big")) << "onlargeplayer waits";
    EXPECT_TRUE(on("Hud/StaminaText")) << "off_staminatext waits";
    EXPECT_FLOAT_EQ(at("Hero").transform().position().y, lift);

    Time::setTimeScale(1);
    // 3.1 s covers both delays in full, the 2 s of the model and the 3 s of the message.
    run(3.1f);
    EXPECT_TRUE(on("Hero/Big"));
    EXPECT_FALSE(on("Hud/StaminaText"));
    EXPECT_LT(transformBar().fillAmount(), transformFill);
}

// "Scene 6" as the game loads it: the HUD's buttons reach the hero's form and flight.
struct TitanScene6 : MissionTest {};

TEST_F(TitanScene6, TheHudDrivesTheChangeAndTheFlight) {
    // Has to be set before loadScene6, as the index picks the mission to load.
    GlobalScripts::CurrLevelIndex = 5;  // a mission with a short opening
    ASSERT_NE(loadScene6(), nullptr);
    GameManager::instance->timer = -1e9f;
    frames(1);
    // Waits in steps of six frames, at most 3600, so a cut scene that never ends fails the ASSERT
    // below and does not hang the run.
    for (int i = 0; i < 600 && CutScene::playing(); ++i) frames(6);  // the HUD is out of reach until it ends
    ASSERT_FALSE(CutScene::playing());
    GameManager::instance->StartGame();
    const std::string hud = "UiCanvas/GameControls/TitanHud/";
    Image& bar = component<Image>(hud + "TransformBar/Fill");
    // Five steps of 0.0025 carry 0.99 past full, so the button is offered without the long charge.
    bar.setFillAmount(0.99f);
    frames(5);
    ASSERT_TRUE(on(hud + "TitanBtn"));
    EXPECT_TRUE(component<Button>(hud + "TitanBtn").tap());
    EXPECT_TRUE(HulkTransformManager_AR::isHulk);
    EXPECT_TRUE(on("Player/TransformFx"));
    run(2.1f);
    EXPECT_TRUE(on("Player/Models/BigHero"));
    EXPECT_FALSE(on("Player/Models/Hero0"));
    EXPECT_TRUE(on(hud + "FlyBtn")) << "the controls are back";

    HoldButton& flyBtn = component<HoldButton>(hud + "FlyBtn");
    flyBtn.Press();
    // Eight frames at 0.025 take 0.2 off a full bar, far from the 0.1 that ends a flight, so no
    // message is due.
    frames(8);
    flyBtn.Release();
    frames(1);
    EXPECT_TRUE(component<FlyBehaviour>("Player").flying());
    EXPECT_LT(component<Image>(hud + "StaminaBar/Fill").fillAmount(), 1);
    EXPECT_FALSE(on(hud + "StaminaText"));
}

}  // namespace
}  // namespace rt::test
