// The keys, gamepad buttons and gamepad axes the game can bind, and their names as
// written in the bindings file, the driver and the autopilot ("Space", "Left", "F1", "LB").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Left, Right, Up, Down,
    Space, Enter, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Buttons as laid out on an Xbox-style pad; the triggers also count as buttons past half travel.
enum class GamepadButton : uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger,
    Count
};

// Stick axes -1..1 with y positive downwards, as pads report it; triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Case-insensitive; aliases accepted ("Return", "Esc", "LeftArrow", "Shift", "Alpha1", "1").
std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key k);  // the canonical name: "Space", "Left", "A", "1", "F1"
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);  // also "LB", "RB", "LT", "RT"
const char* gamepadButtonName(GamepadButton b);
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);
const char* gamepadAxisName(GamepadAxis a);

}  // namespace rt
