// Default bindings and the bindings file.
#include "platform/input/bindings.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/files/files.h"

namespace rt {
namespace {

using Json = nlohmann::ordered_json;
using GB = GamepadButton;

// Turns bindings into JSON and back and looks after the player's file. loadSettings starts from
// defaults() and lets mergeJson lay the file's entries over them by name; a missing file is
// written first. The small readers check one JSON value each, and on a wrong one they fill err and
// return false, which travels through readButton or readAxis up to mergeJson, where section and
// entry name are put in front. Merging works on copies, so a failure leaves no half-changed
// bindings.
constexpr const char* kAnalogNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger", "MouseX", "MouseY", "MouseWheel"};

// The index found is cast to the enum, so kAnalogNames must keep the order of AnalogSource.
std::optional<AnalogSource> analogFromName(std::string_view n) {
    for (size_t i = 0; i < std::size(kAnalogNames); ++i)
        if (n == kAnalogNames[i]) return AnalogSource(i);
    return std::nullopt;
}

template <class T, class F> Json names(const std::vector<T>& v, F name) {
    // Made an array at the start, because a default Json is null: an empty list would be saved as
    // null, and readNames would refuse it on the next load.
    Json a = Json::array();
    for (T x : v) a.push_back(name(x));
    return a;
}

// Reads a list of names; err names the list and the entry at fault.
template <class T, class F> bool readNames(const Json& j, const char* what, std::vector<T>& out, F parse, std::string& err) {
    if (!j.is_array()) { err = std::string(what) + ": expected a list of names"; return false; }
    // Filled aside so that out keeps its old list when a later entry fails. The new list replaces
    // the old one rather than adding to it, so "keys": [] unbinds the keys.
    std::vector<T> v;
    for (const Json& e : j) {
        // Stays empty for an entry that is no string as well as for an unknown name, so both end
        // in the same message.
        std::optional<T> x;
        if (e.is_string()) x = parse(e.get<std::string>());
        if (!x) { err = std::string(what) + ": unknown name " + e.dump(); return false; }
        v.push_back(*x);
    }
    out = std::move(v);
    return true;
}

// Compares as double before narrowing to float, so a value such as 1e300 is refused instead of
// being converted outside float's range.
bool readNumber(const Json& j, const char* what, float lo, float hi, float& out, std::string& err) {
    if (!j.is_number() || j.get<double>() < lo || j.get<double>() > hi) {
        err = std::string(what) + ": expected a number in " + std::to_string(lo) + ".." + std::to_string(hi) + ", got " + j.dump();
        return false;
    }
    out = j.get<float>();
    return true;
}

bool readBool(const Json& j, const char* what, bool& out, std::string& err) {
    if (!j.is_boolean()) { err = std::string(what) + ": expected true or false, got " + j.dump(); return false; }
    out = j.get<bool>();
    return true;
}

auto parseKey = [](const std::string& s) { return keyFromName(s); };
auto parsePad = [](const std::string& s) { return gamepadButtonFromName(s); };
// These numbers must agree with mouseName and with the button indexes Input uses.
auto parseMouse = [](const std::string& s) -> std::optional<int> {
    if (s == "Left") return 0;
    if (s == "Right") return 1;
    if (s == "Middle") return 2;
    return std::nullopt;
};
// The reverse of parseMouse for 0 to 2; another number would be written as "Middle".
const char* mouseName(int b) { return b == 0 ? "Left" : b == 1 ? "Right" : "Middle"; }

// b comes in holding the binding to change, and lists that j does not mention keep their content.
// On false b may be partly changed, which is why mergeJson passes a copy.
bool readButton(const std::string& name, const Json& j, ButtonBinding& b, std::string& err) {
    if (!j.is_object()) { err = "expected an object"; return false; }
    b.name = name;
    for (auto& [k, v] : j.items()) {
        // Picks the reader by setting name; the last branch uses the comma operator to set err and
        // give false in one expression.
        bool ok = k == "keys"      ? readNames(v, "keys", b.keys, parseKey, err)
                  : k == "gamepad" ? readNames(v, "gamepad", b.gamepad, parsePad, err)
                  : k == "mouse"   ? readNames(v, "mouse", b.mouse, parseMouse, err)
                                   : (err = "unknown setting '" + k + "'", false);
        if (!ok) return false;
    }
    return true;
}

// Works like readButton, on a copy as well. The ranges protect the arithmetic in Input: dead stays
// below 1 because the dead zone divides by 1 - dead, and sensitivity and gravity stay above 0, or
// keys would never move the axis or let it return.
bool readAxis(const std::string& name, const Json& j, AxisBinding& a, std::string& err) {
    if (!j.is_object()) { err = "expected an object"; return false; }
    a.name = name;
    for (auto& [k, v] : j.items()) {
        bool ok;
        if (k == "negative") ok = readNames(v, "negative", a.negative, parseKey, err);
        else if (k == "positive") ok = readNames(v, "positive", a.positive, parseKey, err);
        else if (k == "gamepadNegative") ok = readNames(v, "gamepadNegative", a.gamepadNegative, parsePad, err);
        else if (k == "gamepadPositive") ok = readNames(v, "gamepadPositive", a.gamepadPositive, parsePad, err);
        else if (k == "analog") ok = readNames(v, "analog", a.analog, [](const std::string& s) { return analogFromName(s); }, err);
        else if (k == "invert") ok = readBool(v, "invert", a.invert, err);
        else if (k == "snap") ok = readBool(v, "snap", a.snap, err);
        else if (k == "sensitivity") ok = readNumber(v, "sensitivity", 0.01f, 1000, a.sensitivity, err);
        else if (k == "gravity") ok = readNumber(v, "gravity", 0.01f, 1000, a.gravity, err);
        else if (k == "dead") ok = readNumber(v, "dead", 0, 0.95f, a.dead, err);
        else if (k == "mouseScale") ok = readNumber(v, "mouseScale", 0, 100, a.mouseScale, err);
        else { err = "unknown setting '" + k + "'"; ok = false; }
        if (!ok) return false;
    }
    return true;
}

// The pointer goes into the vector and is good only until an entry is added; mergeJson either
// writes through it or adds, not both.
template <class T> T* findByName(std::vector<T>& v, std::string_view n) {
    for (T& x : v)
        if (x.name == n) return &x;
    return nullptr;
}

}  // namespace

// No range check: s must be one of the enumerators, as it indexes the table directly.
const char* analogSourceName(AnalogSource s) { return kAnalogNames[size_t(s)]; }

InputBindings InputBindings::defaults() {
    InputBindings b;
    AxisBinding h{"Horizontal", {Key::A, Key::Left}, {Key::D, Key::Right}, {GB::DpadLeft}, {GB::DpadRight}, {AnalogSource::LeftX}};
    AxisBinding v{"Vertical", {Key::S, Key::Down}, {Key::W, Key::Up}, {GB::DpadDown}, {GB::DpadUp}, {AnalogSource::LeftY}};
    v.invert = true;
    AxisBinding mx{"Mouse X", {}, {}, {}, {}, {AnalogSource::MouseX, AnalogSource::RightX}};
    AxisBinding my{"Mouse Y", {}, {}, {}, {}, {AnalogSource::MouseY, AnalogSource::RightY}};
    my.invert = true;  // up is positive, as the camera expects
    AxisBinding wheel{"Mouse ScrollWheel", {}, {}, {}, {}, {AnalogSource::MouseWheel}};
    wheel.mouseScale = 1;
    b.axes = {h, v, mx, my, wheel};
    // No mouse buttons by default: a click on an on-screen button must not also punch.
    b.buttons = {
        {"Jump", {Key::Space}, {GB::A}, {}},
        {"Fly", {Key::F}, {GB::Y}, {}},
        {"Punch1", {Key::J}, {GB::X}, {}},
        {"Punch2", {Key::K}, {GB::B}, {}},
        {"Punch3", {Key::L}, {GB::RightShoulder}, {}},
        {"Kick1", {Key::U}, {GB::LeftShoulder}, {}},
        {"Kick2", {Key::I}, {GB::LeftTrigger}, {}},
        {"Kick3", {Key::O}, {GB::RightTrigger}, {}},
        {"Transform", {Key::T}, {GB::LeftStick}, {}},
        {"Spray", {Key::E}, {GB::RightStick}, {}},
        {"Pause", {Key::Escape}, {GB::Start}, {}},
        {"Submit", {Key::Enter, Key::Space}, {GB::A}, {}},
        {"Skip", {Key::Space}, {GB::A}, {}},  // held: a cut-scene runs faster
        {"Cancel", {Key::Escape}, {GB::B}, {}},
    };
    return b;
}

// Gives the first match or null; the pointer is good until the list changes.
const ButtonBinding* InputBindings::button(std::string_view n) const {
    for (const ButtonBinding& b : buttons)
        if (b.name == n) return &b;
    return nullptr;
}

const AxisBinding* InputBindings::axis(std::string_view n) const {
    for (const AxisBinding& a : axes)
        if (a.name == n) return &a;
    return nullptr;
}

Json InputBindings::toJson() const {
    Json j;
    j["version"] = 1;
    // Made an object at once, so that bindings without buttons are saved as {} and not as null,
    // which mergeJson refuses.
    Json& bs = j["buttons"] = Json::object();
    for (const ButtonBinding& b : buttons)
        bs[b.name] = {{"keys", names(b.keys, keyName)}, {"gamepad", names(b.gamepad, gamepadButtonName)}, {"mouse", names(b.mouse, mouseName)}};
    // bs must not be used from here on: ordered_json keeps its members in a vector, and adding
    // "axes" may move them.
    Json& as = j["axes"] = Json::object();
    for (const AxisBinding& a : axes)
        as[a.name] = {{"negative", names(a.negative, keyName)},
                      {"positive", names(a.positive, keyName)},
                      {"gamepadNegative", names(a.gamepadNegative, gamepadButtonName)},
                      {"gamepadPositive", names(a.gamepadPositive, gamepadButtonName)},
                      {"analog", names(a.analog, analogSourceName)},
                      {"invert", a.invert},
                      {"sensitivity", a.sensitivity},
                      {"gravity", a.gravity},
                      {"snap", a.snap},
                      {"dead", a.dead},
                      {"mouseScale", a.mouseScale}};
    return j;
}

bool InputBindings::mergeJson(const Json& j, InputBindings& out, std::string& err) {
    if (!j.is_object()) { err = "expected an object"; return false; }
    InputBindings b = out;
    for (auto& [k, v] : j.items()) {
        // The version may be absent; when given it must be 1.
        if (k == "version") {
            if (v != 1) { err = "unsupported version " + v.dump(); return false; }
        } else if (k == "buttons" || k == "axes") {
            if (!v.is_object()) { err = k + ": expected an object of named entries"; return false; }
            for (auto& [name, entry] : v.items()) {
                std::string why;
                bool ok;
                if (k == "buttons") {
                    // An entry for "Jump" that gives only "keys" replaces Space and keeps GB::A. A
                    // name not yet known is added, starting from empty lists.
                    ButtonBinding* cur = findByName(b.buttons, name);
                    ButtonBinding nb = cur ? *cur : ButtonBinding{};  // fields not given keep the default
                    ok = readButton(name, entry, nb, why);
                    if (ok) { if (cur) *cur = nb; else b.buttons.push_back(nb); }
                } else {
                    AxisBinding* cur = findByName(b.axes, name);
                    // A new axis starts from the member defaults, such as sensitivity 3 and dead
                    // 0.19.
                    AxisBinding na = cur ? *cur : AxisBinding{};
                    ok = readAxis(name, entry, na, why);
                    if (ok) { if (cur) *cur = na; else b.axes.push_back(na); }
                }
                // Gives a message such as: buttons 'Jump': keys: expected a list of names.
                if (!ok) { err = k + " '" + name + "': " + why; return false; }
            }
        } else {
            err = "unknown section '" + k + "'";
            return false;
        }
    }
    out = std::move(b);
    return true;
}

std::string InputBindings::userSettingsPath() { return Files::xdgConfigDir() + "/input.json"; }

bool InputBindings::saveSettings(const std::string& path, const InputBindings& b) {
    // The temporary string lives until the call has returned, so the view into it stays valid.
    return Files::writeFileAtomic(path, std::string_view(b.toJson().dump(2) + "\n"));
}

InputBindings InputBindings::loadSettings(const std::string& path) {
    InputBindings b = defaults();
    if (!Files::exists(path)) {
        if (saveSettings(path, b)) Log::info("input: wrote the default bindings to " + path);
        return b;
    }
    auto text = Files::readText(path, 1 << 20);
    if (!text) {
        Log::warning("input: cannot read " + path + "; using the default bindings");
        return b;
    }
    std::string err;
    if (auto j = parseJson<Json>(*text, err)) readGuarded(err, [&] { return mergeJson(*j, b, err); });
    else err = "not valid JSON: " + err;
    if (!err.empty()) {
        Log::warning("input: " + path + ": " + err + "; using the default bindings");
        return defaults();
    }
    return b;
}

}  // namespace rt
