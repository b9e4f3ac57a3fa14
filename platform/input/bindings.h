// Named buttons and axes and what drives them: keys, gamepad buttons and sticks, the
// mouse. The player's copy lives in $XDG_CONFIG_HOME/riot-titan/input.json (written with
// the defaults when absent); entries there replace the default of the same name.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/input/key.h"

namespace rt {

struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepad;
    std::vector<int> mouse;  // 0 left, 1 right, 2 middle
    bool operator==(const ButtonBinding&) const = default;
};

// What moves an axis without keys: a stick or trigger, or the mouse.
enum class AnalogSource : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, MouseX, MouseY, MouseWheel };

struct AxisBinding {
    std::string name;
    std::vector<Key> negative, positive;
    std::vector<GamepadButton> gamepadNegative, gamepadPositive;  // the d-pad
    std::vector<AnalogSource> analog;
    bool invert = false;       // analog values flipped: pads and mice report y downwards
    float sensitivity = 3.0f;  // units per second keys move the value towards -1 or 1
    float gravity = 3.0f;      // units per second it returns to 0 when no key is held
    bool snap = true;          // pressing the opposite way jumps through 0 at once
    float dead = 0.19f;        // stick travel below this reads 0; the rest is rescaled to 0..1
    float mouseScale = 0.1f;   // axis units per pixel of mouse movement (not clamped)
    bool operator==(const AxisBinding&) const = default;
};

struct InputBindings {
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
    bool operator==(const InputBindings&) const = default;

    // Horizontal, Vertical, Mouse X/Y, Jump, Fly, Punch1-3, Kick1-3, Transform, Pause, Submit, Cancel.
    static InputBindings defaults();
    const ButtonBinding* button(std::string_view name) const;
    const AxisBinding* axis(std::string_view name) const;

    // Ordered as the bindings are, so the file reads Horizontal, Vertical, ... as written here.
    nlohmann::ordered_json toJson() const;
    // Entries in j replace or add to `out` by name; on an error out is left as it was.
    static bool mergeJson(const nlohmann::ordered_json& j, InputBindings& out, std::string& err);

    // The defaults merged with the file at path. An absent file is created with the
    // defaults; an unreadable or broken one is logged, left alone, and the defaults used.
    static InputBindings loadSettings(const std::string& path);
    static bool saveSettings(const std::string& path, const InputBindings& b);
    static std::string userSettingsPath();  // <config dir>/input.json
};

const char* analogSourceName(AnalogSource s);

}  // namespace rt
