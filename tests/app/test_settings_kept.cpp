// What the player sets on the settings screen, a rebound key included, is there again when the
// game process starts anew; a driven run without --player-settings reads and writes none of it.
#include <fstream>
#include <sstream>

#include "tests/support/game_process.h"

using namespace rt::test;

namespace {

void openSettings(Game& g) {
    g.ok({{"cmd", "load"}, {"scene", "MainMenu"}});
    g.tap("UiCanvas/MenuColumn/Settings");
    g.step(1);
}

const std::string kCard = "UiCanvas/SettingsPanel/Card/";

std::string bindings(Game& g) { return g.get(kCard + "Bindings", "Text").get<std::string>(); }

// Picks the play action shown as `line` on the action button, then binds the key pressed.
void rebind(Game& g, const std::string& action, const std::string& key) {
    for (int i = 0; i < 12 && g.get(kCard + "RebindAction/Label", "Text").get<std::string>().rfind(action + "  ", 0) != 0; ++i)
        g.tap(kCard + "RebindAction");
    g.tap(kCard + "Rebind");
    g.step(1);
    g.ok({{"cmd", "key"}, {"key", key}});
    g.step(2);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(SettingsKept, ScreenChangesAndARebindingSurviveARestart) {
    const std::string data = freshDir("kept"), config = data + "/config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    {
        Game g(data, {"--player-settings"}, "content");
        openSettings(g);
        g.ok({{"cmd", "call"}, {"path", "UiCanvas/SettingsPanel"}, {"component", "SettingsScreen"}, {"method", "SetMaster"}, {"args", {0.3}}});
        g.ok({{"cmd", "call"}, {"path", "UiCanvas/SettingsPanel"}, {"component", "SettingsScreen"}, {"method", "SetInvert"}, {"args", {true}}});
        rebind(g, "Fly", "G");
        rebind(g, "Fly", "J");  // Punch 1's key: Punch 1 takes Fly's G in exchange
        const std::string now = bindings(g);
        EXPECT_NE(now.find("Fly  J / Y\n"), std::string::npos) << now;
        EXPECT_NE(now.find("Punch 1  G / X\n"), std::string::npos) << now;
        // Escape while a key is awaited cancels the wait, not the screen.
        g.tap(kCard + "Rebind");
        g.step(1);
        g.ok({{"cmd", "key"}, {"key", "Escape"}});
        g.step(2);
        EXPECT_TRUE(g.on("UiCanvas/SettingsPanel"));
        EXPECT_EQ(bindings(g), now);
        g.ok({{"cmd", "quit"}});
        EXPECT_EQ(g.waitExit(), 0);
    }
    EXPECT_NE(readAll(config + "/riot-titan/input.json").find("\"G\""), std::string::npos) << "written to the bindings file";
    {
        Game g(data, {"--player-settings"}, "content");
        openSettings(g);
        EXPECT_NEAR(g.get(kCard + "Master", "Slider", "value").get<double>(), 0.3, 1e-6);
        EXPECT_EQ(g.get(kCard + "InvertY", "Toggle", "isOn"), true);
        const std::string after = bindings(g);
        EXPECT_NE(after.find("Fly  J / Y\n"), std::string::npos) << after;
        EXPECT_NE(after.find("Punch 1  G / X\n"), std::string::npos) << after;
    }
    {
        Game g(data, {}, "content");  // a plain driven run: the defaults, whatever the files say
        openSettings(g);
        EXPECT_NEAR(g.get(kCard + "Master", "Slider", "value").get<double>(), 1.0, 1e-6);
        EXPECT_NE(bindings(g).find("Fly  F / Y\n"), std::string::npos);
    }
    unsetenv("XDG_CONFIG_HOME");
}
