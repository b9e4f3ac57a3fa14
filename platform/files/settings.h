// The player's settings: sound levels, the window, picture quality, the mouse and the
// language, kept in <config dir>/settings.json. A damaged file is set aside (renamed with
// ".damaged") with a log line and the defaults are used; values out of range are clamped.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt {

struct SettingsEffect {
    bool vsyncAvailable = false;        // false headless and on a software GL (no swap to wait on)
    bool vsyncOn = false;               // the swap waits for the display now
    std::vector<std::string> displays;  // the monitors' names; empty headless
    int display = 0;                    // the one the window is on
};

struct GameSettings {
    float masterVolume = 1, musicVolume = 0.8f, effectsVolume = 1;  // 0..1
    bool fullscreen = false;
    int windowWidth = 1280, windowHeight = 720;  // pixels, the windowed size last used
    int display = 0;                             // which monitor, 0 the first
    int vsync = -1;          // 1 on, 0 off, -1 the default (on with a GPU, off on a software GL)
    float renderScale = 0;   // 0.25..1 of the window for the 3D view; 0 the default (GPU 1, software 0.7)
    int msaa = -1;           // 0, 2 or 4 samples; -1 the default (4 with a GPU, 0 on a software GL)
    float mouseSensitivity = 1;  // 0.2..3 times the bound mouse scale
    bool invertY = false;        // mouse and right stick up looks down
    std::string language;        // "zh" or "en"; empty: from the locale on first start

    bool operator==(const GameSettings&) const = default;

    static std::string userPath();  // <config dir>/settings.json
    // An absent file gives the defaults; a damaged one is set aside, logged, and gives them too.
    static GameSettings load(const std::string& path);
    bool save(const std::string& path) const;

    // "zh" or "en" from a locale string such as $LANG ("zh_CN.UTF-8" -> "zh"); English otherwise.
    static std::string languageFromLocale(const char* locale);
    // The locale that names the language of messages: the first set of $LC_ALL, $LC_MESSAGES
    // and $LANG (null when none is).
    static const char* messagesLocale();

    // The settings in use (loaded by the game at start; tests set them).
    static GameSettings& current();
    // Puts current() into effect (sound, mouse, window, picture): set by the app.
    static inline std::function<void(const GameSettings&)> apply;
    // A change made on the settings screen: applied, and written when the game keeps settings.
    static void commit();
    static inline std::string savePath;  // empty: nothing written (driver and tests)

    // What the window really does with the settings, filled by the app each time it applies
    // them (the settings screen shows this rather than the stored wish).
    using Effect = SettingsEffect;
    static inline Effect effect;
};

}  // namespace rt
