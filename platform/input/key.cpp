// Names of keys, gamepad buttons and axes, in both directions.
#include "platform/input/key.h"

#include <array>
#include <cctype>
#include <string>

namespace rt {
namespace {

// The lengths are compared first, so the loop can index b with a's range. Each char goes through
// uint8_t because std::tolower is undefined for negative values, which a plain char above 127 may
// have.
bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return true;
}

// Indexed by the Key value, so the order must follow the enum exactly. The size comes from
// Key::Count: a surplus name fails to compile, but a missing one leaves a null pointer at the end
// that the name lookups would read.
constexpr std::array<const char*, size_t(Key::Count)> kKeyNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Left", "Right", "Up", "Down", "Space",
    "Enter", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

struct Alias { const char* name; Key key; };
// Accepted on input only; keyName gives the table name instead. A modifier without a side means
// the left key.
constexpr Alias kKeyAliases[] = {
    {"Return", Key::Enter},        {"Esc", Key::Escape},          {"LeftArrow", Key::Left},   {"RightArrow", Key::Right},
    {"UpArrow", Key::Up},          {"DownArrow", Key::Down},      {"Shift", Key::LeftShift},  {"Ctrl", Key::LeftCtrl},
    {"Control", Key::LeftCtrl},    {"LeftControl", Key::LeftCtrl}, {"RightControl", Key::RightCtrl},
    {"Alt", Key::LeftAlt},
};

// In GamepadButton order, since lookups cast the index straight to the enum.
constexpr std::array<const char*, size_t(GamepadButton::Count)> kPadNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "LeftTrigger", "RightTrigger",
};

constexpr std::array<const char*, size_t(GamepadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

}  // namespace

// Canonical names win over aliases. The loop starts at 1, so "None" is not found and yields
// nullopt.
std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (same(name, kKeyNames[i])) return Key(i);
    for (const Alias& a : kKeyAliases)
        if (same(name, a.name)) return a.key;
    // The size test comes first so that name[5] exists. "Alpha7" gives Alpha0 + 7, while "Alpha10"
    // has seven characters and is refused.
    if (name.size() == 6 && same(name.substr(0, 5), "Alpha") && name[5] >= '0' && name[5] <= '9')
        return Key(size_t(Key::Alpha0) + size_t(name[5] - '0'));
    return std::nullopt;
}

const char* keyName(Key k) { return size_t(k) < kKeyNames.size() ? kKeyNames[size_t(k)] : "None"; }

std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (same(name, kPadNames[i])) return GamepadButton(i);
    if (same(name, "LB")) return GamepadButton::LeftShoulder;
    if (same(name, "RB")) return GamepadButton::RightShoulder;
    if (same(name, "LT")) return GamepadButton::LeftTrigger;
    if (same(name, "RT")) return GamepadButton::RightTrigger;
    return std::nullopt;
}

const char* gamepadButtonName(GamepadButton b) { return size_t(b) < kPadNames.size() ? kPadNames[size_t(b)] : "?"; }

// "LeftTrigger" and "RightTrigger" are also button names, so the caller's choice of lookup decides
// which is meant.
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < kAxisNames.size(); ++i)
        if (same(name, kAxisNames[i])) return GamepadAxis(i);
    return std::nullopt;
}

const char* gamepadAxisName(GamepadAxis a) { return size_t(a) < kAxisNames.size() ? kAxisNames[size_t(a)] : "?"; }

}  // namespace rt
