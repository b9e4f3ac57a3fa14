// Reading and writing settings.json.
#include "platform/files/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files/files.h"

namespace rt {

namespace {

using Json = nlohmann::json;

// Turns the settings file into a GameSettings and back, reading each key by itself so that a
// missing or mistyped value falls back alone. load returns a fresh object; it takes effect only
// when a caller stores it in current() and applies it. commit passes the shared current() to the
// apply hook and then, when a save path is set, to save. These shared members have no lock, so
// changes and commits need to come from one thread at a time.
float clampF(const Json& j, const char* key, float def, float lo, float hi) {
    if (!j.contains(key) || !j[key].is_number()) return def;
    double v = j[key].get<double>();
    return std::isfinite(v) ? std::clamp(float(v), lo, hi) : def;
}
int clampI(const Json& j, const char* key, int def, int lo, int hi) {
    // Only JSON integers count: 1280.0 is a floating-point number and gives the default.
    if (!j.contains(key) || !j[key].is_number_integer()) return def;
    long long v = j[key].get<long long>();
    // Clamped while still wide, so narrowing to int cannot change it: a windowWidth of 100000
    // gives 8192, and 100 gives 640.
    return int(std::clamp<long long>(v, lo, hi));
}
bool boolOr(const Json& j, const char* key, bool def) { return j.contains(key) && j[key].is_boolean() ? j[key].get<bool>() : def; }

// Moving the file away keeps the next save from overwriting it. An earlier ".damaged" file is
// replaced, and a failed rename is only logged.
void setAside(const std::string& path, const std::string& why) {
    std::error_code ec;
    std::filesystem::rename(path, path + ".damaged", ec);
    Log::warning("settings: " + path + " " + why + "; set aside as " + path + ".damaged" + (ec ? " (failed: " + ec.message() + ")" : "") +
                 ", defaults used");
}

}  // namespace

std::string GameSettings::userPath() { return Files::xdgConfigDir() + "/settings.json"; }

GameSettings GameSettings::load(const std::string& path) {
    GameSettings s;
    std::error_code ec;
    // readText gives none for missing and unreadable files alike; this test keeps a first start
    // from being treated as damage.
    if (!std::filesystem::exists(path, ec)) return s;
    // The limit is 65536 bytes; a larger file counts as unreadable and is set aside.
    auto text = Files::readText(path, 1 << 16);
    if (!text) {
        setAside(path, "cannot be read");
        return s;
    }
    // The false turns off parse exceptions, so malformed text comes back as a discarded value.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        setAside(path, "is not a JSON object");
        return s;
    }
    s.masterVolume = clampF(j, "masterVolume", s.masterVolume, 0, 1);
    s.musicVolume = clampF(j, "musicVolume", s.musicVolume, 0, 1);
    s.effectsVolume = clampF(j, "effectsVolume", s.effectsVolume, 0, 1);
    s.fullscreen = boolOr(j, "fullscreen", s.fullscreen);
    s.windowWidth = clampI(j, "windowWidth", s.windowWidth, 640, 8192);
    s.windowHeight = clampI(j, "windowHeight", s.windowHeight, 480, 8192);
    s.display = clampI(j, "display", s.display, 0, 15);
    s.vsync = clampI(j, "vsync", s.vsync, -1, 1);
    // 0 stands for the default and lies outside the range, so it is picked out first; clampF would
    // raise it to 0.25.
    s.renderScale = j.contains("renderScale") && j["renderScale"] == 0 ? 0.0f : clampF(j, "renderScale", s.renderScale, 0.25f, 1);
    s.msaa = clampI(j, "msaa", s.msaa, -1, 4);
    // Moves the in-between counts up to a supported one: 1 becomes 2 and 3 becomes 4.
    if (s.msaa == 1 || s.msaa == 3) s.msaa = s.msaa + 1;
    s.mouseSensitivity = clampF(j, "mouseSensitivity", s.mouseSensitivity, 0.2f, 3);
    s.invertY = boolOr(j, "invertY", s.invertY);
    if (j.contains("language") && j["language"].is_string()) {
        std::string l = j["language"].get<std::string>();
        // Any other language code is ignored and the field stays empty.
        if (l == "zh" || l == "en") s.language = l;
    }
    return s;
}

bool GameSettings::save(const std::string& path) const {
    Json j = {{"masterVolume", masterVolume}, {"musicVolume", musicVolume}, {"effectsVolume", effectsVolume},
              {"fullscreen", fullscreen},     {"windowWidth", windowWidth},   {"windowHeight", windowHeight},
              {"display", display},           {"vsync", vsync},               {"renderScale", renderScale},
              {"msaa", msaa},                 {"mouseSensitivity", mouseSensitivity}, {"invertY", invertY},
              {"language", language}};
    std::error_code ec;
    // The error is not looked at, because a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (Files::writeFileAtomic(path, std::string_view(j.dump(2) + "\n"))) return true;
    Log::warning("settings: cannot write " + path + "; the change holds until the game ends");
    return false;
}

std::string GameSettings::languageFromLocale(const char* locale) {
    std::string l = locale ? locale : "";
    // rfind from position 0 tests only the start of the string, so "zh_TW" matches while null and
    // "C" give "en".
    return l.rfind("zh", 0) == 0 ? "zh" : "en";
}

const char* GameSettings::messagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return nullptr;
}

void GameSettings::commit() {
    // Applied before saving, so a failed write still leaves the change in force. The test is
    // needed because calling an empty std::function throws.
    if (apply) apply(current());
    if (!savePath.empty()) current().save(savePath);
}

GameSettings& GameSettings::current() {
    static GameSettings s;
    return s;
}

}  // namespace rt
