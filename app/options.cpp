// Command-line parsing for riot-titan.
#include "app/options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace rt::app {

const char* usage() {
    // Adjacent literals join into one constant string, so the caller has nothing to free. The
    // defaults quoted here are typed by hand and have to follow the initialisers in Options, such
    // as seed 1 and 1280x720.
    return "Usage: riot-titan [options]\n"
           "  --windowed          play in a window (the default when a display exists)\n"
           "  --fullscreen        play full screen (F11 or Alt+Enter toggles)\n"
           "  --headless          run without window, GPU or sound card\n"
           "  --driver            read JSON commands on stdin, answer on stdout (headless unless --windowed)\n"
           "  --player-settings   with --driver: read and keep the player's settings and key bindings\n"
           "  --autopilot         let the game play itself through the inputs\n"
           "  --skill LEVEL       the autopilot's skill: expert (the default), novice or idle\n"
           "  --data-dir DIR      saves and caches (default: $XDG_DATA_HOME/riot-titan)\n"
           "  --assets-dir DIR    the content folder (scenes, build list, assets)\n"
           "  --scene NAME|INDEX  start in this scene instead of build index 0\n"
           "  --mission N         play mission N (1..7) straight away\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --frame-time S      headless frame time in seconds (default 1/60)\n"
           "  --seconds S         headless: stop after S seconds (real frame time)\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --language zh|en    show Chinese or English (default: the settings, first the locale)\n"
           "  --licenses          print the game's licence and the third-party notices\n"
           "  --help, --version\n";
}

// Walks the arguments once from index 1, since argv[0] is the program. The first bad one ends the
// walk with an empty result and its reason in err. A repeated option overwrites the earlier value.
// --help, --version and --licenses only set flags, so a bad option after them still fails the
// parse.
std::optional<Options> parseOptions(int argc, char** argv, std::string& err) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the argument after the option and moves i, captured by reference, onto it, so the
        // loop's own ++i then lands on the next option. With "--seed 5 --driver", i goes from 1 to
        // 2 here and the loop resumes at 3. A leading dash is not looked at, so "-1" arrives as a
        // value and is left to the range checks.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                err = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        auto number = [&](const char* name, double& out) {
            const char* v = value(name);
            if (!v) return false;
            char* end = nullptr;
            out = std::strtod(v, &end);
            // The whole text must be a number: "12abc" stops strtod at the 'a', and an empty value
            // leaves end at v because nothing was read.
            if (!end || *end || end == v) {
                err = std::string(name) + ": not a number: " + v;
                return false;
            }
            return true;
        };
        // Scratch for the numeric options; a value reaches o only after its own check has passed.
        double d = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--driver") o.driver = true;
        else if (a == "--player-settings") o.playerSettings = true;
        else if (a == "--windowed") o.windowed = true;
        else if (a == "--fullscreen") o.fullscreen = o.windowed = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--skill") {
            const char* v = value("--skill");
            if (!v) return {};
            const std::string_view s = v;
            // Compared as string_view because == on two char pointers would compare addresses, not
            // text.
            if (s != "expert" && s != "novice" && s != "idle") { err = "--skill must be expert, novice or idle"; return {}; }
            o.skill = s;
        }
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--licenses") o.licenses = true;
        else if (a == "--data-dir") { const char* v = value("--data-dir"); if (!v) return {}; o.dataDir = v; }
        else if (a == "--assets-dir") { const char* v = value("--assets-dir"); if (!v) return {}; o.assetsDir = v; }
        else if (a == "--language") {
            const char* v = value("--language");
            if (!v) return {};
            if (std::string_view(v) != "zh" && std::string_view(v) != "en") { err = "--language must be zh or en"; return {}; }
            o.language = v;
        }
        else if (a == "--scene") { const char* v = value("--scene"); if (!v) return {}; o.scene = v; }
        else if (a == "--mission") {
            // number() has already written err when the text is missing or not a number, so the
            // range message only fills an empty err; this relies on the caller passing err in
            // empty. The range tests come before the int cast. 2.5 is refused because int(2.5) is
            // 2, which differs from 2.5.
            if (!number("--mission", d) || d < 1 || d > 7 || d != double(int(d))) { if (err.empty()) err = "--mission must be 1..7"; return {}; }
            // Counted from 1 on the command line and from 0 in Options: "--mission 7" stores 6,
            // and -1 remains for no mission.
            o.mission = int(d) - 1;
        }
        else if (a == "--seed") { if (!number("--seed", d) || d < 0) { if (err.empty()) err = "--seed must be >= 0"; return {}; } o.seed = uint64_t(d); }
        else if (a == "--frame-time") {
            if (!number("--frame-time", d)) return {};
            // Zero is refused and exactly 1 is accepted.
            if (d <= 0 || d > 1) { err = "--frame-time must be in (0, 1] seconds"; return {}; }
            o.frameTime = float(d);
        }
        else if (a == "--seconds") { if (!number("--seconds", d) || d < 0) { if (err.empty()) err = "--seconds must be >= 0"; return {}; } o.seconds = d; }
        else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return {};
            int w = 0, h = 0;
            // Both numbers must be read: "1280" alone makes sscanf return 1 and is refused. The
            // limits are inclusive, so 320x240 and 8192x8192 both pass.
            if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 320 || h < 240 || w > 8192 || h > 8192) { err = "--size must be WxH, e.g. 1280x720"; return {}; }
            o.width = w;
            o.height = h;
        }
        else { err = "unknown option " + std::string(a); return {}; }
    }
    // Combinations are not judged here: "--driver --windowed" simply sets both flags.
    return o;
}

}  // namespace rt::app
