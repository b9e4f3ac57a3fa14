// SDL event translation. Several pads may be plugged in: a button is held while any pad
// holds it, and each stick axis follows whichever pad pushes it furthest.
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/input/input.h"

namespace rt {
namespace {

// The warning in openPad spells this number out, so change both together.
constexpr size_t kMaxPads = 8;

// One slot of the fixed pad table. A null handle marks the slot as free, and the loops over the
// table skip such slots.
struct Pad {
    SDL_GameController* handle = nullptr;
    // SDL's instance id, which later events carry, and not the device index used for opening.
    SDL_JoystickID id = -1;
    // The two trigger entries stay false, because buttonOf does not produce them; trigger presses
    // are derived from the axis values.
    std::array<bool, size_t(GamepadButton::Count)> buttons{};
    std::array<float, size_t(GamepadAxis::Count)> axes{};
};

std::array<Pad, kMaxPads>& pads() {
    static std::array<Pad, kMaxPads> p;
    return p;
}

// Works on keycodes, so letters follow the player's keyboard layout rather than the physical
// position. The three ranges are contiguous in SDL and in Key, so an offset is enough: SDLK_c is 2
// past SDLK_a and gives Key::C.
std::optional<Key> keyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(size_t(Key::A) + size_t(k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(size_t(Key::Alpha0) + size_t(k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(size_t(Key::F1) + size_t(k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        // Both Enter keys report as one; from here on they cannot be told apart.
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

// Spelled out case by case, so the order of GamepadButton need not match SDL's numbering. Buttons
// outside the list give nullopt and are dropped by the event handler.
std::optional<GamepadButton> buttonOf(uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return std::nullopt;
    }
}

std::optional<GamepadAxis> axisOf(uint8_t a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

// Returns a pointer into the static table, or null for a pad that is not open, such as one refused
// because all slots were taken. After closePad the pointer refers to an empty slot.
Pad* padById(SDL_JoystickID id) {
    for (Pad& p : pads())
        if (p.handle && p.id == id) return &p;
    return nullptr;
}

// What all open pads hold together, pushed into the input state.
void mergeButton(GamepadButton b) {
    bool any = false;
    for (const Pad& p : pads()) any = any || (p.handle && p.buttons[size_t(b)]);
    // Sends the combined state, not the event's: if one pad lets go of A while another holds it,
    // true goes out and the button stays down.
    Input::injectGamepadButton(b, any);
}

void mergeAxis(GamepadAxis a) {
    float v = 0;
    // Compares magnitudes but keeps the sign, so -0.8 on one pad beats 0.5 on another. On a tie
    // the earlier slot wins, and with no pad open the value is 0.
    for (const Pad& p : pads())
        if (p.handle && std::fabs(p.axes[size_t(a)]) > std::fabs(v)) v = p.axes[size_t(a)];
    Input::injectGamepadAxis(a, v);
}

void mergeAll() {
    // Stops before the triggers, which must stay last in the enum. Their presses come from
    // mergeAxis through injectGamepadAxis; merging them here would send the false that their
    // entries hold.
    for (size_t b = 0; b < size_t(GamepadButton::LeftTrigger); ++b) mergeButton(GamepadButton(b));
    for (size_t a = 0; a < size_t(GamepadAxis::Count); ++a) mergeAxis(GamepadAxis(a));
}

// Takes a device index, which SDL may reassign when pads come and go, so the instance id is looked
// up at once and kept instead.
void openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (padById(id)) return;  // already open: SDL also announces pads present at start
    for (Pad& p : pads()) {
        if (p.handle) continue;
        p = Pad{};
        // If this fails the handle stays null, so the slot is still free for another try.
        p.handle = SDL_GameControllerOpen(deviceIndex);
        if (!p.handle) {
            Log::warning(std::string("input: cannot open game controller: ") + SDL_GetError());
            return;
        }
        p.id = id;
        // SDL may have no name for the pad and return null, which must not reach the string
        // concatenation.
        const char* name = SDL_GameControllerName(p.handle);
        Log::info(std::string("input: game controller connected: ") + (name ? name : "unnamed"));
        return;
    }
    Log::warning("input: more than 8 game controllers; ignoring the new one");
}

// Needs an open handle. It only empties the slot; the caller must run mergeAll afterwards, or what
// the pad held stays pressed in the input state.
void closePad(Pad& p) {
    SDL_GameControllerClose(p.handle);
    p = Pad{};
}

float axisValue(GamepadAxis a, int16_t raw) {
    // The raw range is lopsided: -32768 / 32767 is slightly below -1, so the clamp brings it back
    // to -1.
    float v = float(raw) / 32767.0f;
    if (a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger) return std::clamp(v, 0.0f, 1.0f);
    return std::clamp(v, -1.0f, 1.0f);
}

// SDL gives finger positions as fractions of the window, so x = 0.5 in a window 1280 wide becomes
// 640. If the event's window is not found, the one under the mouse is used.
Vec2 touchPixels(const SDL_TouchFingerEvent& f) {
    SDL_Window* w = SDL_GetWindowFromID(f.windowID);
    if (!w) w = SDL_GetMouseFocus();
    int width = 1, height = 1;  // no window: positions stay normalised 0..1
    if (w) SDL_GetWindowSize(w, &width, &height);
    return {f.x * float(width), f.y * float(height)};
}

}  // namespace

void initSdlInput() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warning(std::string("input: no game controller support: ") + SDL_GetError());
        return;
    }
    // The same pads may be announced again by SDL_CONTROLLERDEVICEADDED; openPad recognises them
    // by instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
}

void shutdownSdlInput() {
    for (Pad& p : pads())
        if (p.handle) closePad(p);
    // With all slots empty by now, this sends false for the buttons and 0 for the axes. Handles
    // must be closed before the subsystem quits below.
    mergeAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

size_t sdlControllersOpen() {
    size_t n = 0;
    for (const Pad& p : pads()) n += p.handle != nullptr;
    return n;
}

void handleSdlInputEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (auto k = keyOf(e.key.keysym.sym)) Input::injectKey(*k, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            Input::injectMouseMove({float(e.motion.x), float(e.motion.y)}, {float(e.motion.xrel), float(e.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL numbers left, middle, right as 1, 2, 3, whereas Input uses 0 left, 1 right, 2
            // middle. Other buttons become -1, which is still passed on.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            // The position goes in before the button, so the click belongs to the place where it
            // happened even if no motion event came first.
            Input::injectMousePosition({float(e.button.x), float(e.button.y)});
            Input::injectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With "natural" scrolling SDL reports reversed signs; multiplying by -1 undoes that,
            // so a flipped preciseY of -1.5 arrives as 1.5.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::injectMouseWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchAction a = e.type == SDL_FINGERDOWN ? TouchAction::Down : e.type == SDL_FINGERUP ? TouchAction::Up : TouchAction::Move;
            Input::injectTouch(int64_t(e.tfinger.fingerId), a, touchPixels(e.tfinger));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openPad(e.cdevice.which);  // a device index
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (Pad* p = padById(e.cdevice.which)) {  // an instance id
                Log::info("input: game controller disconnected");
                closePad(*p);
                mergeAll();  // what only it held is let go
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* p = padById(e.cbutton.which))
                if (auto b = buttonOf(e.cbutton.button)) {
                    // Store first, then merge: mergeButton reads the table, not the event.
                    p->buttons[size_t(*b)] = e.type == SDL_CONTROLLERBUTTONDOWN;
                    mergeButton(*b);
                }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* p = padById(e.caxis.which))
                if (auto a = axisOf(e.caxis.axis)) {
                    p->axes[size_t(*a)] = axisValue(*a, e.caxis.value);
                    mergeAxis(*a);
                }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::releaseAll();
            break;
        default:
            break;
    }
}

}  // namespace rt
