// SDL events into the input state: keys, mouse, wheel, fingers, focus, and game
// controllers plugged in and pulled out (SDL's virtual joystick stands in for a pad).
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

using namespace rt;

namespace {

// Feeds SDL events to handleSdlInputEvent and checks the resulting Input state after a beginFrame.
// Keyboard, mouse, finger and focus events are built by hand, so those tests need no window. The
// controller test lets SDL produce events from virtual joysticks and drains the queue with
// pumpInto, so opening, reading and closing pads run through the real event path. Input state is
// shared between tests and reset by the fixture on both sides.
constexpr float kFrame = 1.0f / 60;

// Fills in just the keycode and the repeat flag; the remaining fields, scancode included, stay
// zero, so the mapping has to work from the keycode.
SDL_Event keyEvent(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

void pumpInto() {
    // Lets SDL turn device changes into queued events before the loop drains them.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleSdlInputEvent(e);
}

struct SdlInput : ::testing::Test {
    SdlInput() {
        Log::setStderr(false);
        Log::clear();
        Input::setBindings(InputBindings::defaults());
        Input::reset();
    }
    ~SdlInput() override {
        Input::reset();
        Log::setStderr(true);
    }
};

}  // namespace

TEST_F(SdlInput, KeysMapByTheirLabelAndRepeatsAreDropped) {
    struct Case { SDL_Keycode sdl; Key key; };
    for (Case c : {Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_7, Key::Alpha7}, Case{SDLK_LEFT, Key::Left},
                   Case{SDLK_RIGHT, Key::Right}, Case{SDLK_SPACE, Key::Space}, Case{SDLK_KP_ENTER, Key::Enter},
                   Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12}, Case{SDLK_RSHIFT, Key::RightShift},
                   Case{SDLK_LCTRL, Key::LeftCtrl}, Case{SDLK_TAB, Key::Tab}}) {
        SCOPED_TRACE(keyName(c.key));
        Input::reset();
        handleSdlInputEvent(keyEvent(c.sdl, true));
        Input::beginFrame(kFrame);
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        handleSdlInputEvent(keyEvent(c.sdl, false));
        // If this were taken as a press, the key would be down again after its release, with no
        // further release to end it.
        handleSdlInputEvent(keyEvent(c.sdl, true, true));  // a stray repeat after the release
        Input::beginFrame(kFrame);
        EXPECT_TRUE(Input::GetKeyUp(c.key));
        EXPECT_FALSE(Input::GetKey(c.key));
    }
}

TEST_F(SdlInput, MouseWheelFingersAndFocus) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 640;
    e.motion.y = 360;
    e.motion.xrel = 12;
    e.motion.yrel = -4;
    handleSdlInputEvent(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    // One pixel further right than the motion event, so the button event itself moves the pointer.
    // This makes the delta 12 + 1 = 13 below.
    e.button.x = 641;
    e.button.y = 360;
    handleSdlInputEvent(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 2;
    // A flipped wheel reports reversed values, so the scroll of 2 has to come out as -2.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    handleSdlInputEvent(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    handleSdlInputEvent(e);
    Input::beginFrame(kFrame);
    EXPECT_EQ(Input::mousePosition(), (Vec2{641, 360}));
    EXPECT_EQ(Input::mouseDelta(), (Vec2{13, -4}));
    // SDL numbers the right button 3 and the middle one 2, while Input uses 1 for right, so the
    // number is mapped and not just reduced by one.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mouseScrollDelta().y, -2.0f);
    ASSERT_EQ(Input::touchCount(), 1u);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{0.25f, 0.5f})) << "no window: normalised";

    handleSdlInputEvent(keyEvent(SDLK_j, true));
    Input::beginFrame(kFrame);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    handleSdlInputEvent(e);
    // No key-up or button-up event was sent; the focus event alone has to release both the key and
    // the right mouse button.
    Input::beginFrame(kFrame);
    EXPECT_FALSE(Input::GetKey(Key::J)) << "no key sticks down after alt-tab";
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(SdlInput, ControllersArePluggedInAndPulledOutWhilePlaying) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Test Pad";

    int first = SDL_JoystickAttachVirtualEx(&d);  // present before start
    ASSERT_GE(first, 0) << SDL_GetError();
    initSdlInput();
    // The pad attached before the start is already open here, before any queued event has been
    // handled.
    EXPECT_EQ(sdlControllersOpen(), 1u);
    pumpInto();  // SDL also announces it: opened once only
    EXPECT_EQ(sdlControllersOpen(), 1u);

    int second = SDL_JoystickAttachVirtualEx(&d);  // plugged in during play
    pumpInto();
    EXPECT_EQ(sdlControllersOpen(), 2u);

    // SDL finds a joystick by instance id only while it is open, so two non-null pointers also
    // confirm that the handler opened both pads.
    SDL_Joystick* j1 = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(first));
    SDL_Joystick* j2 = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(second));
    ASSERT_TRUE(j1 && j2);
    SDL_JoystickSetVirtualButton(j1, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(j2, SDL_CONTROLLER_BUTTON_A, 1);
    // Only the second pad moves the stick and the trigger, while both hold A. This lets the
    // removal below tell a pad's own input from shared input.
    SDL_JoystickSetVirtualAxis(j2, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(j2, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    // Virtual values reach the event queue only after an update, so this comes before the pump.
    SDL_JoystickUpdate();
    pumpInto();
    Input::beginFrame(kFrame);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Kick3"));
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 1.0f, 1e-4f);

    // Pulled out while held: what only it held is let go; the other pad keeps Jump down.
    SDL_Event removed{};
    // Sent by hand while the joystick is still attached, so the handler must find the pad by its
    // instance id and release what it held without help from SDL.
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = SDL_JoystickInstanceID(j2);
    handleSdlInputEvent(removed);
    EXPECT_EQ(sdlControllersOpen(), 1u);
    Input::beginFrame(kFrame);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Kick3"));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // The real detach follows, and SDL may announce a pad that is already closed; the first pad
    // must stay unaffected. Detaching the higher device index first also keeps the lower one
    // valid.
    SDL_JoystickDetachVirtual(second);
    pumpInto();

    SDL_JoystickDetachVirtual(first);
    pumpInto();
    EXPECT_EQ(sdlControllersOpen(), 0u);
    Input::beginFrame(kFrame);
    // With the last pad gone nothing holds A any more, although no button release was ever sent.
    EXPECT_FALSE(Input::GetButton("Jump"));
    // Comes before the subsystem is quit, so that the input code lets go of its controllers while
    // SDL can still close them.
    shutdownSdlInput();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
