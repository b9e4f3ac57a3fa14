// Command-line options of riot-titan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt::app {

struct Options {
    bool headless = false;
    bool driver = false;
    bool playerSettings = false;  // a driven run reads and writes the player's settings and bindings
    bool windowed = false;    // asked for explicitly (a window even under the driver)
    bool fullscreen = false;
    bool autopilot = false;
    std::string skill = "expert";  // the autopilot's: expert, novice (a beginner) or idle (stands still)
    std::string dataDir;      // empty: the XDG data folder
    std::string assetsDir;    // the content folder (scenes, build list, assets/)
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;  // headless frame time, seconds
    std::string scene;        // start here instead of build index 0 (name or index)
    int mission = -1;         // 0-based mission to play: starts "Scene 6" on it
    double seconds = 0;       // headless: stop after this much game time (0: until quit)
    int width = 1280, height = 720;
    std::string language;     // "zh" or "en" from the start; empty: the settings' (the driver's: English)
    bool help = false, version = false, licenses = false;
};

// Parses argv; on a bad option returns nothing and sets err.
std::optional<Options> parseOptions(int argc, char** argv, std::string& err);
const char* usage();

}  // namespace rt::app
