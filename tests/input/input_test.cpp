// Edges, named buttons, axes and touches, fed the way the event pump and the autopilot feed them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

using namespace rt;

namespace {

// One fixed step for all the tests. The expected ramp values depend on it: at 3 units/s a step of
// 1/30 would move an axis by 0.1 a frame instead of 0.05.
constexpr float kFrame = 1.0f / 60;

struct InputTest : ::testing::Test {
    // Input and Log are static and shared by the whole test program, so each test starts from
    // default bindings, nothing held and an empty log. The log must be empty because some tests
    // count its messages.
    InputTest() {
        Log::setStderr(false);
        Log::clear();
        Input::setBindings(InputBindings::defaults());
        Input::reset();
    }
    ~InputTest() override {
        // Reset again on the way out, so a key left held cannot leak into tests that do not use
        // this fixture.
        Input::reset();
        Log::setStderr(true);
    }
};

// What one frame saw of a key: held, down, up, as "hdu" with '-' for false.
std::string seen(Key k) {
    // The three flags are read independently, since one frame can show a release and a new press
    // together ("hdu"). The first operand is made a std::string so that + joins text; two bare
    // literals could not be added.
    return std::string(Input::GetKey(k) ? "h" : "-") + (Input::GetKeyDown(k) ? "d" : "-") + (Input::GetKeyUp(k) ? "u" : "-");
}

}  // namespace

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    // Per frame: the events that arrive before it ('p' press, 'r' release), and what it sees.
    struct Case { const char* what; std::vector<std::pair<const char*, const char*>> frames; };
    // A press and release in one gap are spread over two frames: "pr" gives "hd-" and then "--u",
    // so a quick tap is never lost. If another press arrives before that late release is shown,
    // both edges fall in one frame, "hdu". Only a change of state makes an edge, so "ppp" is a
    // single press.
    const std::vector<Case> cases = {
        {"hold", {{"p", "hd-"}, {"", "h--"}, {"", "h--"}, {"r", "--u"}, {"", "---"}}},
        {"tap inside one frame", {{"pr", "hd-"}, {"", "--u"}, {"", "---"}}},
        {"release and press again between frames", {{"p", "hd-"}, {"rp", "hdu"}, {"", "h--"}}},
        {"repeats are not presses", {{"ppp", "hd-"}, {"p", "h--"}, {"rr", "--u"}}},
        {"a tap, then a press right after", {{"pr", "hd-"}, {"p", "hdu"}, {"", "h--"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some cases end with J still held; without the reset the next case's first press would
        // count as a repeat and show no down edge.
        Input::reset();
        int n = 0;
        for (auto [events, expect] : c.frames) {
            // Each character is one event and all of them arrive before the same beginFrame. An
            // empty string sends nothing, so the key's state simply carries over.
            for (const char* e = events; *e; ++e) Input::injectKey(Key::J, *e == 'p');
            Input::beginFrame(kFrame);
            EXPECT_EQ(seen(Key::J), expect) << "frame " << n++;
        }
    }
}

TEST_F(InputTest, NamedButtonsFollowAnyOfTheirSources) {
    struct Case { const char* button; std::function<void(bool)> press; };
    // Each function drives one source of its button, pressing on true and letting go on false. The
    // trigger is analog: 0.8 must count as pressed and 0.1 as released, so the threshold lies
    // between them.
    const std::vector<Case> cases = {
        {"Jump", [](bool d) { Input::injectKey(Key::Space, d); }},
        {"Jump", [](bool d) { Input::injectGamepadButton(GamepadButton::A, d); }},
        {"Punch3", [](bool d) { Input::injectGamepadButton(GamepadButton::RightShoulder, d); }},
        {"Kick2", [](bool d) { Input::injectGamepadAxis(GamepadAxis::LeftTrigger, d ? 0.8f : 0.1f); }},
        {"Fly", [](bool d) { Input::injectButton("Fly", d); }},
        {"Pause", [](bool d) { Input::injectKey("Escape", d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Input::reset();
        c.press(true);
        Input::beginFrame(kFrame);
        EXPECT_TRUE(Input::GetButtonDown(c.button));
        // No event arrives before this frame, so the button stays held but its down edge is gone.
        Input::beginFrame(kFrame);
        EXPECT_TRUE(Input::GetButton(c.button));
        EXPECT_FALSE(Input::GetButtonDown(c.button));
        c.press(false);
        Input::beginFrame(kFrame);
        EXPECT_TRUE(Input::GetButtonUp(c.button));
        EXPECT_FALSE(Input::GetButton(c.button));
    }
    // Two sources of one button: letting go of one keeps it held.
    Input::injectKey(Key::Space, true);
    Input::injectGamepadButton(GamepadButton::A, true);
    Input::beginFrame(kFrame);
    Input::injectKey(Key::Space, false);
    // Pad A still holds Jump, so the button as a whole has not gone up. An up edge comes only when
    // the last source lets go.
    Input::beginFrame(kFrame);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
}

TEST_F(InputTest, APressAMenuTookIsNoPlayPress) {
    // Jump is Space or pad A. Per case: what goes down, what a menu took, whether play sees it.
    struct Case { const char* what; bool space, padA, injected; bool takeSpace, takePad; bool forPlay; };
    // One untaken source that went down this frame is enough for play. In the fourth row Space is
    // taken but pad A is free, so play sees the jump; in the last row the injected press does the
    // same.
    const Case cases[] = {
        {"Space, untaken", true, false, false, false, false, true},
        {"Space, taken", true, false, false, true, false, false},
        {"pad A, taken", false, true, false, false, true, false},
        {"Space taken, pad A free at once", true, true, false, true, false, true},
        {"injected (the on-screen button) with Space taken", true, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::reset();
        if (c.space) Input::injectKey(Key::Space, true);
        if (c.padA) Input::injectGamepadButton(GamepadButton::A, true);
        if (c.injected) Input::injectButton("Jump", true);
        Input::beginFrame(kFrame);
        // Marks are set after beginFrame, as a menu would do it, because they belong to the frame
        // in which the press was seen.
        if (c.takeSpace) Input::markTaken(Key::Space);
        if (c.takePad) Input::markTaken(GamepadButton::A);
        EXPECT_TRUE(Input::GetButtonDown("Jump")) << "the menu's own reading is unchanged";
        EXPECT_EQ(Input::GetButtonDownForPlay("Jump"), c.forPlay);
    }
    // The mark lasts the frame: the next press of the same key is play's again.
    Input::injectKey(Key::Space, false);
    // Everything the last case may have left down is released first. Injecting Space while it is
    // still held would be a repeat, not a new press, and the final check would fail.
    Input::injectGamepadButton(GamepadButton::A, false);
    Input::injectButton("Jump", false);
    Input::beginFrame(kFrame);
    Input::injectKey(Key::Space, true);
    Input::beginFrame(kFrame);
    EXPECT_TRUE(Input::GetButtonDownForPlay("Jump"));
}

TEST_F(InputTest, KeyAxesRampSnapAndFallBack) {
    // Sensitivity and gravity 3 units/s: 0.05 per 60 Hz frame.
    Input::injectKey(Key::D, true);
    Input::beginFrame(kFrame);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5f);
    // Nineteen more frames make twenty in all, and 20 x 0.05 reaches the full 1.0.
    for (int i = 0; i < 19; ++i) Input::beginFrame(kFrame);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-5f);

    Input::injectKey(Key::D, false);
    Input::injectKey(Key::Left, true);  // reversal: through 0 at once, then towards -1
    Input::beginFrame(kFrame);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // Without the snap to zero the axis would only have fallen from 1.0 to 0.95; with it, the same
    // frame already takes one step to the other side.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f);

    Input::injectKey(Key::A, true);  // two keys the same way
    Input::injectKey(Key::D, true);  // and one the other: they cancel
    Input::beginFrame(kFrame);
    // Left and A count once between them. Summing the keys as -1 - 1 + 1 would give -1, not 0. The
    // smoothed value then falls back one step, from -0.05 to 0.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f);

    Input::releaseAll();
    Input::injectKey(Key::W, true);
    for (int i = 0; i < 10; ++i) Input::beginFrame(kFrame);
    Input::injectKey(Key::W, false);
    Input::beginFrame(kFrame);
    // Ten frames bring the axis to 0.5 and the frame of the release takes off 0.05. The raw value
    // drops to 0 at once.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.45f, 1e-5f) << "falls back at gravity";
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, SticksMiceAndInjectedValuesDriveAxes) {
    struct Case { const char* what; std::function<void()> feed; const char* axis; float value; };
    // The stick values fit a dead zone of 0.19 with the rest stretched to full range: (0.595 -
    // 0.19) / 0.81 = 0.5. The on-screen joystick skips it, so -0.3 stays -0.3. Sticks and mouse
    // count down as positive, so both vertical axes are flipped. Mouse movement is worth 0.1 per
    // pixel and may pass 1, while an injected 7 is clamped to 1. "Largest" means by size, ignoring
    // sign: -1 beats 0.4.
    const std::vector<Case> cases = {
        {"inside the dead zone", [] { Input::injectGamepadAxis(GamepadAxis::LeftX, 0.15f); }, "Horizontal", 0},
        {"past it, rescaled", [] { Input::injectGamepadAxis(GamepadAxis::LeftX, 0.595f); }, "Horizontal", 0.5f},
        {"stick pushed up reads up", [] { Input::injectGamepadAxis(GamepadAxis::LeftY, -1); }, "Vertical", 1},
        {"d-pad", [] { Input::injectGamepadButton(GamepadButton::DpadLeft, true); }, "Horizontal", -1},
        {"mouse right 30 px", [] { Input::injectMouseMove({100, 100}, {30, 0}); }, "Mouse X", 3},
        {"mouse up 10 px", [] { Input::injectMouseMove({100, 90}, {0, -10}); }, "Mouse Y", 1},
        {"right stick for the camera", [] { Input::injectGamepadAxis(GamepadAxis::RightX, -1); }, "Mouse X", -1},
        {"on-screen joystick", [] { Input::injectAxis("Vertical", -0.3f); }, "Vertical", -0.3f},
        {"largest part wins", [] { Input::injectAxis("Horizontal", 0.4f); Input::injectGamepadAxis(GamepadAxis::LeftX, -1); }, "Horizontal", -1},
        {"injected out of range", [] { Input::injectAxis("Horizontal", 7); }, "Horizontal", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::reset();
        c.feed();
        Input::beginFrame(kFrame);
        EXPECT_NEAR(Input::GetAxisRaw(c.axis), c.value, 1e-5f);
        // The d-pad is digital and ramps like a key, so after one frame only its raw value is
        // full.
        if (std::string(c.what) != "d-pad") {
            EXPECT_NEAR(Input::GetAxis(c.axis), c.value, 1e-5f) << "analog parts are not smoothed";
        }
    }
    // An injected value holds until changed; mouse movement lasts one frame.
    Input::reset();
    Input::injectAxis("Horizontal", 0.7f);
    Input::injectMouseMove({5, 5}, {20, 0});
    Input::beginFrame(kFrame);
    // The second frame has no new mouse event, so the movement drops to 0 while the pointer
    // position stays.
    Input::beginFrame(kFrame);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-6f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), (Vec2{5, 5}));
    // Injecting 0 is how an on-screen stick lets go; the axis is at rest on the next frame, with
    // no gradual fall.
    Input::injectAxis("Horizontal", 0);
    Input::beginFrame(kFrame);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, UnknownNamesReadAsIdleAndAreReportedOnce) {
    // Game code polls names every frame, so a misspelt one must not flood the log: three reads,
    // one message each.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Input::GetButton("Jumpp"));
        EXPECT_EQ(Input::GetAxis("Horizontl"), 0.0f);
    }
    EXPECT_EQ(Log::count("input: no button named 'Jumpp'"), 1u);
    EXPECT_EQ(Log::count("input: no axis named 'Horizontl'"), 1u);
    EXPECT_FALSE(Input::injectKey("Spacebar", true));
    EXPECT_TRUE(Log::contains("input: no key named 'Spacebar'"));
    // Injecting under an unknown name is refused with false; it does not create a new button or
    // axis.
    EXPECT_FALSE(Input::injectButton("Dance", true));
    EXPECT_FALSE(Input::injectAxis("Sideways", 1));
}

TEST_F(InputTest, KeyNamesParse) {
    struct Case { const char* name; std::optional<Key> key; };
    // Names match whatever their case, and several may share a key, as Left and LeftArrow do. The
    // whole name must match: "AA" is not A, and F13 lies past the last function key.
    for (Case c : {Case{"Space", Key::Space}, Case{"space", Key::Space}, Case{"Left", Key::Left}, Case{"LeftArrow", Key::Left},
                   Case{"A", Key::A}, Case{"z", Key::Z}, Case{"Escape", Key::Escape}, Case{"Esc", Key::Escape},
                   Case{"Enter", Key::Enter}, Case{"Return", Key::Enter}, Case{"F1", Key::F1}, Case{"F12", Key::F12},
                   Case{"0", Key::Alpha0}, Case{"Alpha7", Key::Alpha7}, Case{"Shift", Key::LeftShift}, Case{"RightCtrl", Key::RightCtrl},
                   Case{"Tab", Key::Tab}, Case{"F13", std::nullopt}, Case{"", std::nullopt}, Case{"None", std::nullopt},
                   Case{"Spacebar", std::nullopt}, Case{"AA", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyFromName(c.name), c.key);
        if (c.key) {
            // keyName gives one name per key, so an alias such as "Return" need not come back as
            // the same text, only as the same key.
            EXPECT_EQ(keyFromName(keyName(*c.key)), c.key) << "canonical names read back";
        }
    }
    EXPECT_EQ(gamepadButtonFromName("RB"), GamepadButton::RightShoulder);
    EXPECT_EQ(gamepadButtonFromName("dpadleft"), GamepadButton::DpadLeft);
    EXPECT_EQ(gamepadButtonFromName("Z"), std::nullopt);
}

TEST_F(InputTest, TouchesReportEachPhaseOnce) {
    // Writes each touch as its finger id and a phase letter. The letter is picked by the phase's
    // numeric value, so the order of "BMSEC" must match the order of the enum.
    auto phases = [] {
        std::string s;
        for (size_t i = 0; i < Input::touchCount(); ++i)
            s += std::to_string(Input::GetTouch(i).fingerId) + "BMSEC"[int(Input::GetTouch(i).phase)];
        return s;
    };
    Input::injectTouch(1001, TouchAction::Down, {10, 10});
    Input::beginFrame(kFrame);
    // The platform's id 1001 is reported as finger 0; ids are handed out from 0 in order of
    // arrival.
    EXPECT_EQ(phases(), "0B");
    Input::injectTouch(2002, TouchAction::Down, {50, 50});
    Input::injectTouch(1001, TouchAction::Move, {15, 12});
    Input::beginFrame(kFrame);
    EXPECT_EQ(phases(), "0M1B");
    // The movement since the frame before: (15, 12) - (10, 10) = (5, 2).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 2}));
    Input::injectTouch(1001, TouchAction::Up, {15, 12});
    Input::beginFrame(kFrame);
    // An ended touch stays listed for the frame that reports its end, and a touch without events
    // reads as stationary.
    EXPECT_EQ(phases(), "0E1S");
    Input::injectTouch(3003, TouchAction::Down, {0, 0});  // takes the lowest free id once 0 is gone
    Input::injectTouch(3003, TouchAction::Up, {0, 0});    // a tap inside one frame
    Input::injectTouch(2002, TouchAction::Cancel, {50, 50});
    Input::beginFrame(kFrame);
    // The tap's Up is held back so that its beginning is seen first; the end follows in the next
    // frame, as with keys.
    EXPECT_EQ(phases(), "0B1C");
    Input::beginFrame(kFrame);
    EXPECT_EQ(phases(), "0E");
    Input::beginFrame(kFrame);
    EXPECT_EQ(phases(), "");
}

TEST_F(InputTest, FocusLossLetsGoButKeepsInjectedState) {
    Input::injectKey(Key::J, true);
    Input::injectMouseButton(0, true);
    Input::injectGamepadAxis(GamepadAxis::LeftX, 1);
    Input::injectButton("Fly", true);
    Input::beginFrame(kFrame);
    Input::releaseAll();
    // The release shows up through the normal frame step, so code waiting for an up edge still
    // gets one.
    Input::beginFrame(kFrame);
    EXPECT_TRUE(Input::GetKeyUp(Key::J));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Injected state belongs to whoever injected it, so releaseAll leaves it for them to clear.
    EXPECT_TRUE(Input::GetButton("Fly"));
}

TEST_F(InputTest, TheSystemAdvancesEdgesOncePerEngineFrame) {
    static InputSystem system;
    Engine::reset();
    Engine::addSystem(&system);
    Input::injectKey(Key::Right, true);
    // This test never calls beginFrame itself. If the system advanced input twice in a frame, the
    // down edge would already be gone when it is read here.
    Engine::frame(kFrame);
    EXPECT_TRUE(Input::GetKeyDown(Key::Right));
    Engine::frame(kFrame);
    EXPECT_FALSE(Input::GetKeyDown(Key::Right));
    EXPECT_TRUE(Input::GetKey(Key::Right));
    // The system must be taken out again, or engine frames in later tests would go on advancing
    // the shared input state.
    Engine::removeSystem(&system);
    Engine::reset();
}
