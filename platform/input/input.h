// What the player is pressing, read by game code once per frame: named buttons and axes
// (see bindings.h), raw keys, the mouse, touches and the gamepad. The state a frame sees
// is taken at its start (InputSystem::beginFrame); events and injections in between
// collect until then, so a tap shorter than a frame still gives one Down and one Up.
//
// Axes: GetAxisRaw is -1, 0 or 1 from keys and d-pad, or the stick past its dead zone.
// GetAxis smooths the key part the way keyboard axes usually feel: it moves towards the
// target at `sensitivity` units/s, falls back at `gravity` units/s, and with `snap` jumps
// through 0 on reversal; sticks, mice and injected values are not smoothed. Of all the
// parts the one of largest magnitude wins. Smoothing runs on unscaled time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/input/bindings.h"
#include "platform/input/key.h"

namespace rt {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;     // 0.. the lowest free when the finger went down; stable while it stays
    Vec2 position;        // window pixels, origin top-left, y down
    Vec2 deltaPosition;   // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class TouchAction : uint8_t { Down, Move, Up, Cancel };

class Input {
public:
    static constexpr size_t kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    // Named buttons and axes. An unknown name reads as released / 0, logged once per name.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);  // went down this frame
    static bool GetButtonUp(std::string_view name);    // went up this frame
    // Went down this frame by a press no menu took: play controls read this, so the Space that
    // presses a focused button does not also jump. Menus mark the keys and pad buttons their
    // actions used (markTaken) in their pass before Update; injected presses are never taken.
    static bool GetButtonDownForPlay(std::string_view name);
    static void markTaken(Key k);
    static void markTaken(GamepadButton b);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool anyKey();      // any key or mouse button held
    static bool anyKeyDown();  // any went down this frame

    static Vec2 mousePosition();     // window pixels, origin top-left, y down
    static Vec2 mouseDelta();        // pixels moved during the last frame
    static Vec2 mouseScrollDelta();  // wheel steps during the last frame, y positive away from the user
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);

    static size_t touchCount();
    static const Touch& GetTouch(size_t i);  // i < touchCount()

    static bool gamepadButton(GamepadButton b);
    static bool gamepadButtonDown(GamepadButton b);
    static float gamepadAxis(GamepadAxis a);

    // ---- feeding it: the SDL event pump, the driver, the autopilot, UI widgets ----
    static void injectKey(Key k, bool down);
    static bool injectKey(std::string_view keyName, bool down);  // false (logged) for an unknown name
    // A named button held or released, as if bound to its own key.
    static bool injectButton(std::string_view name, bool down);
    // A named axis value, -1..1, held until injected again (the on-screen joystick).
    static bool injectAxis(std::string_view name, float value);
    static void injectMouseMove(Vec2 position, Vec2 delta);
    static void injectMousePosition(Vec2 position);  // delta from the last position
    static void injectMouseButton(int b, bool down);
    static void injectMouseWheel(Vec2 steps);
    static void injectTouch(int64_t finger, TouchAction action, Vec2 position);
    static void injectGamepadButton(GamepadButton b, bool down);
    static void injectGamepadAxis(GamepadAxis a, float value);  // triggers also press their buttons past 0.5

    // Lets go of every key, mouse button and pad input (focus lost, a pad unplugged);
    // injected buttons and axes stay as injected.
    static void releaseAll();

    // Takes the collected events as this frame's state; dt in seconds (unscaled) for smoothing.
    static void beginFrame(float dt);
    // Everything released, smoothing at rest, touches gone; bindings kept (tests).
    static void reset();

    static void setBindings(const InputBindings& b);  // resolves names once; per-frame work allocates nothing
    static const InputBindings& bindings();
    // The player's bindings file (created with the defaults when absent).
    static void loadUserSettings();
};

}  // namespace rt
