// Every shipped screen, and each panel it can show switched on in turn, laid out by the windowed
// game (text measured with the real font) at window sizes from 800x600 to 3440x1440 in 4:3,
// 16:10, 16:9 and 21:9: no widget overlaps another, lies under a picture that stops the
// pointer or leaves the window; no label's text leaves its box or runs into another or a widget.
// Texts that code fills in later are checked too: each screen left to run on its own timers,
// and each mission and arena played through by the autopilot, its result included.
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "tests/support/game_process.h"

using namespace rt::test;

namespace {

const bool offscreen = [] { return setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0; }();

const Json kSizes = Json::array({{800, 600}, {1024, 768}, {1280, 800}, {1920, 1200}, {1280, 720}, {1920, 1080}, {2560, 1080}, {3440, 1440}});

// The window the game draws into while it runs on by itself: the layout is checked at the
// sizes above whatever it is, and a small one keeps the drawing of a whole mission quick.
void smallWindow(Game& g) { g.ok({{"cmd", "resize"}, {"width", 320}, {"height", 240}}); }

bool shown(Game& g, const std::string& path) {
    Json r = g.send(Json{{"cmd", "find"}, {"path", path}});
    return r.value("ok", false) && r["activeInHierarchy"].get<bool>();
}

// Walks a screen and its panels, gathering faults as "where: kind a / b 'text' at sizes".
class LayoutWalk {
public:
    LayoutWalk(Game& g, std::function<void()> setup) : g_(g), setup_(std::move(setup)) { setup_(); }

    // The screen as it stands, then each panel it hides switched on (instead of any sibling in
    // its place), and inside a panel each hidden dialog of its own.
    void walk(const std::string& where, int depth = 2, const std::string& under = "") {
        Json hidden = check(where);
        if (depth == 0) return;
        const std::string scene = g_.ok({{"cmd", "scene"}})["scene"];
        for (const Json& h : hidden) {
            const std::string path = h["path"];
            if (!under.empty() && (!h["widgets"].get<bool>() || path.rfind(under + "/", 0) != 0)) continue;
            for (const Json& a : h["alternatives"]) g_.ok({{"cmd", "active"}, {"path", a}, {"value", false}});
            g_.ok({{"cmd", "active"}, {"path", path}, {"value", true}});
            g_.ok({{"cmd", "step"}, {"frames", 2}});
            if (g_.ok({{"cmd", "scene"}})["scene"] == scene) {
                walk(where + " > " + path, depth - 1, path);
                g_.ok({{"cmd", "active"}, {"path", path}, {"value", false}});
                for (const Json& a : h["alternatives"]) g_.ok({{"cmd", "active"}, {"path", a}, {"value", true}});
                g_.ok({{"cmd", "step"}, {"frames", 1}});
            }
            if (g_.ok({{"cmd", "scene"}})["scene"] != scene) setup_();  // the panel led on: start the screen again
        }
    }

    // The screen left to run for each of `seconds` in turn (its own timers filling texts in),
    // checked after each, until it leads on to another scene; then it is set up again. `first`
    // clears what would keep the screen's own labels out of reach (a notice over them).
    void watch(const std::string& where, const std::vector<double>& seconds, const std::function<void()>& first = {}) {
        setup_();
        if (first) first();
        smallWindow(g_);
        const std::string scene = g_.ok({{"cmd", "scene"}})["scene"];
        double ran = 0;
        for (double t : seconds) {
            g_.run(t - ran);
            ran = t;
            if (g_.ok({{"cmd", "scene"}})["scene"] != scene) break;
            check(where + " after its timers");
        }
        g_.ok({{"cmd", "resize"}, {"width", 1280}, {"height", 720}});
        setup_();
    }

    // The screen set up again and the buttons clicked in turn at their middles, as a player
    // would (a locked one too), then checked once what they fill in has come (a hint, a claimed
    // gift, the next character's name).
    void drive(const std::string& where, const std::vector<std::string>& taps) {
        setup_();
        smallWindow(g_);
        std::string done;
        for (const std::string& t : taps) {
            const Json r = g_.ok({{"cmd", "rect"}, {"path", t}})["rect"];
            g_.ok({{"cmd", "click"}, {"x", r[0].get<float>() + r[2].get<float>() / 2}, {"y", r[1].get<float>() + r[3].get<float>() / 2}});
            g_.run(0.5);
            done += (done.empty() ? "" : ", ") + t.substr(t.rfind('/') + 1);
        }
        g_.run(1);
        check(where + " after " + done);
        g_.ok({{"cmd", "resize"}, {"width", 1280}, {"height", 720}});
    }

    Json check(const std::string& where) {
        Json r = g_.ok({{"cmd", "layout"}, {"sizes", kSizes}});
        for (const Json& f : r["faults"]) {
            std::string what = where + ": " + f["kind"].get<std::string>() + " " + f["a"].get<std::string>();
            if (!f["b"].get<std::string>().empty()) what += " / " + f["b"].get<std::string>();
            if (!f["text"].get<std::string>().empty()) what += " '" + f["text"].get<std::string>() + "'";
            faults_[what].insert(std::to_string(f["size"][0].get<int>()) + "x" + std::to_string(f["size"][1].get<int>()));
        }
        return r.value("hidden", Json::array());
    }

    std::string report() const {
        std::string out;
        for (auto& [what, sizes] : faults_) {
            out += "  " + what + " at";
            for (auto& s : sizes) out += " " + s;
            out += "\n";
        }
        return out;
    }

private:
    Game& g_;
    std::function<void()> setup_;
    std::map<std::string, std::set<std::string>> faults_;
};

bool windowAvailable(Game& g) { return g.send(Json{{"cmd", "resize"}, {"width", 1280}, {"height", 720}}).value("ok", false); }



void load(Game& g, const std::string& scene) {
    g.ok({{"cmd", "load"}, {"scene", scene}});
    g.ok({{"cmd", "step"}, {"frames", 3}});
}

}  // namespace

// Buttons whose clicks have code fill texts in, clicked in turn from a fresh start of the screen.
std::map<std::string, std::vector<std::vector<std::string>>> kDriven = {
    {"MainMenu",
     {{"UiCanvas/Rewards/DailyRewardButton", "UiCanvas/Rewards/DailyRewardPanel/Panel/Claim"},
      {"UiCanvas/Rewards/WatchVideo"},
      // Settings: the key wait, the next action to bind, the sample counts and displays named.
      {"UiCanvas/MenuColumn/Settings", "UiCanvas/SettingsPanel/Card/Rebind"},
      {"UiCanvas/MenuColumn/Settings", "UiCanvas/SettingsPanel/Card/RebindAction", "UiCanvas/SettingsPanel/Card/RebindAction"},
      {"UiCanvas/MenuColumn/Settings", "UiCanvas/SettingsPanel/Card/Msaa", "UiCanvas/SettingsPanel/Card/Msaa"},
      {"UiCanvas/MenuColumn/Settings", "UiCanvas/SettingsPanel/Card/Display"}}},
    {"MissionSelection", {{"UiCanvas/Mission2"}, {"UiCanvas/Mission7"}}},  // locked on a fresh save: the hint names the way
    {"CharacterSelection",
     {{"UiCanvas/Next"}, {"UiCanvas/Next", "UiCanvas/Next"}, {"UiCanvas/Previous"}, {"UiCanvas/Pick1"}, {"UiCanvas/Pick3"}}},
};

// English runs longer than Chinese in most labels; both tables are laid out.
class Layout : public ::testing::TestWithParam<const char*> {};

TEST_P(Layout, MenuScreensAndTheirPanelsHoldAtEverySize) {
    Game g(freshDir("layout-menus"), {"--windowed", "--language", GetParam()}, "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    for (const char* scene : {"Startup", "MainMenu", "CharacterSelection", "MissionSelection", "GifPanel", "HouseAd"}) {
        LayoutWalk w(g, [&] { load(g, scene); });
        w.walk(scene);
        // The splash picks a loading word every 2 s (once the privacy notice is accepted) until
        // the main menu at 26 s: each pick is looked at; the other screens' timers run shorter.
        std::vector<double> seconds{1.5, 4};
        if (std::string(scene) == "Startup")
            for (double t = 6; t < 26; t += 2) seconds.push_back(t);
        w.watch(scene, seconds, [&] {
            if (shown(g, "UiCanvas/PrivacyPanel")) g.tap("UiCanvas/PrivacyPanel/Accept");
        });
        for (const auto& taps : kDriven[scene]) w.drive(scene, taps);
        if (std::string r = w.report(); !r.empty()) ADD_FAILURE() << scene << " (" << GetParam() << "):\n" << r;
    }
}

// Each mission's opening shot and the start card after it, then its play screen (the touch
// controls shown as well) and the panels of play: pause, confirmations, results.
class MissionLayout : public ::testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(MissionLayout, OpeningPlayScreenAndPanelsHoldAtEverySize) {
    const auto [mission, language] = GetParam();
    Game g(freshDir(("layout-m" + std::to_string(mission)).c_str()), {"--windowed", "--language", language}, "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    auto open = [&] {
        g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", mission - 1}});
        load(g, "Scene 6");
    };
    LayoutWalk card(g, open);
    card.check("opening shot");
    g.skipOpening();
    card.check("start card");
    LayoutWalk play(g, [&] {
        open();
        g.skipOpening();
        g.ok({{"cmd", "tap"}, {"path", "UiCanvas/PlayButton"}});
        g.ok({{"cmd", "step"}, {"frames", 30}});
    });
    play.walk("play");
    g.ok({{"cmd", "device"}, {"name", "touch"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.get("UiCanvas/Controls/Label", "Text"), "") << "no key words under the touch controls";
    play.check("play by touch");
    if (std::string r = card.report() + play.report(); !r.empty()) ADD_FAILURE() << "mission " << mission << " (" << language << "):\n" << r;
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionLayout, ::testing::Combine(::testing::Range(1, 8), ::testing::Values("en", "zh")));

// Each mission and arena played through by the autopilot, checked every two seconds of play
// (countdowns, objectives, the enemies left, the large form's button) and then its result with
// what the win fills in, and the panels the result offers; "1:idle" is mission 1 with the hero
// standing still, lost.
class PlayedLayout : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(PlayedLayout, TextsFilledInDuringPlayHoldAtEverySize) {
    const auto [what, language] = GetParam();
    const std::string name = what;
    const std::string level = name.substr(0, name.find(':'));
    const std::string skill = name.find(':') == std::string::npos ? "expert" : name.substr(name.find(':') + 1);
    // Frames of 1/20 s: a third of the drawing for the same play (physics keeps its own step).
    Game g(freshDir("layout-played"), {"--windowed", "--language", language, "--autopilot", "--skill", skill, "--frame-time", "0.05"},
           "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    smallWindow(g);
    auto open = [&] {
        if (level.rfind("Duel", 0) == 0) {
            load(g, level);
        } else {
            g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", std::stoi(level) - 1}});
            load(g, "Scene 6");
        }
    };
    open();
    if (!g.piloted()) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    LayoutWalk w(g, [] {});
    bool ended = false;
    for (double t = 0; t < 150 && !ended; t += 2) {
        g.run(2);
        ended = shown(g, "UiCanvas/successPanel") || shown(g, "UiCanvas/failedPanel");
        w.check(ended ? "result" : "play");
    }
    EXPECT_TRUE(ended) << "the autopilot ended " << name << " within 150 s";
    if (ended) w.walk("result", 1, shown(g, "UiCanvas/successPanel") ? "UiCanvas/successPanel" : "UiCanvas/failedPanel");
    if (std::string r = w.report(); !r.empty()) ADD_FAILURE() << name << " (" << language << "):\n" << r;
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayedLayout,
                         ::testing::Combine(::testing::Values("1", "2", "3", "4", "5", "6", "7", "Duel1", "Duel2", "Duel3", "1:idle"),
                                            ::testing::Values("en", "zh")));

TEST_P(Layout, ArenaDuelsHoldAtEverySize) {
    Game g(freshDir("layout-duels"), {"--windowed", "--language", GetParam()}, "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    for (const char* scene : {"Duel1", "Duel2", "Duel3"}) {
        LayoutWalk w(g, [&] { load(g, scene); });
        w.walk(scene);
        if (std::string r = w.report(); !r.empty()) ADD_FAILURE() << scene << " (" << GetParam() << "):\n" << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Layout, ::testing::Values("en", "zh"));
