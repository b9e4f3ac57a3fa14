// Every shipped screen, and each panel it can show switched on in turn, laid out by the windowed
// game (text measured with the real font) at window sizes from 800x600 to 3440x1440 in 4:3,
// 16:10, 16:9 and 21:9: no widget overlaps another, lies under a picture that stops the
// pointer or leaves the window; no label's text leaves its box or runs into another or a widget.
#include <functional>
#include <map>
#include <set>

#include "tests/support/game_process.h"

using namespace rt::test;

namespace {

const bool offscreen = [] { return setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0; }();

const Json kSizes = Json::array({{800, 600}, {1024, 768}, {1280, 800}, {1920, 1200}, {1280, 720}, {1920, 1080}, {2560, 1080}, {3440, 1440}});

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

// English runs longer than Chinese in most labels; both tables are laid out.
class Layout : public ::testing::TestWithParam<const char*> {};

TEST_P(Layout, MenuScreensAndTheirPanelsHoldAtEverySize) {
    Game g(freshDir("layout-menus"), {"--windowed", "--language", GetParam()}, "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    for (const char* scene : {"Startup", "MainMenu", "CharacterSelection", "MissionSelection", "GifPanel", "HouseAd"}) {
        LayoutWalk w(g, [&] { load(g, scene); });
        w.walk(scene);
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
