// Menus by key alone, driven like a player at the keyboard: Escape reaches only the top-most
// modal panel, closing a panel gives back the pause beneath it, a scene-loading button pressed
// twice loads once, and the whole way from the main menu into mission 1 (START by Space, which
// does not also jump) and back; the settings screen, and the language a run starts in and
// switches to.
#include "tests/support/game_process.h"

using namespace rt::test;

namespace {

void key(Game& g, const char* k, int frames = 2) {
    g.ok({{"cmd", "key"}, {"key", k}, {"action", "press"}});
    g.ok({{"cmd", "step"}, {"frames", frames}});
}
size_t loadsOf(Game& g, const std::string& scene) {
    size_t n = 0;
    Json log = g.ok({{"cmd", "log"}, {"since", 0}});
    for (auto& l : log["lines"])
        n += l.get<std::string>().rfind("scene: loaded '" + scene + "'", 0) == 0;
    return n;
}

Game& play(Game& g) {
    g.ok({{"cmd", "prefs"}, {"key", "Tank1"}, {"value", 1}});
    g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", 0}});
    g.ok({{"cmd", "load"}, {"scene", "Scene 6"}});
    g.skipOpening();
    key(g, "Enter");  // START takes Submit
    EXPECT_FALSE(g.on("UiCanvas/PlayButton"));
    return g;
}

// The periodic advertisement panel comes up now.
void adPanel(Game& g) {
    g.ok({{"cmd", "set"}, {"component", "GameManager"}, {"field", "timer"}, {"value", 30}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_TRUE(g.on("UiCanvas/timerPanel"));
}

}  // namespace

TEST(MenusByKeys, EscapeOverTheAdvertisementPanelReachesOnlyThatPanel) {
    Game g(freshDir("keys-ad"), {}, "content");
    play(g);
    adPanel(g);
    key(g, "Escape");
    EXPECT_FALSE(g.on("UiCanvas/pausedPanel")) << "the pause button lies beneath the panel";
    EXPECT_FALSE(g.on("UiCanvas/timerPanel")) << "Escape is the panel's own Continue";
    EXPECT_EQ(g.timeScale(), 1.0);

    // A pause with the panel over it: Continue (by Escape or by a click) leaves the pause a pause.
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Escape" : "click on Continue");
        key(g, "Escape");
        ASSERT_TRUE(g.on("UiCanvas/pausedPanel"));
        adPanel(g);
        EXPECT_FLOAT_EQ(float(g.timeScale()), 0.001f);
        if (byKey) {
            key(g, "Escape");
        } else {
            Json r = g.ok({{"cmd", "rect"}, {"path", "UiCanvas/timerPanel/Card/Continue"}})["rect"];
            g.ok({{"cmd", "click"}, {"x", r[0].get<double>() + r[2].get<double>() / 2}, {"y", r[1].get<double>() + r[3].get<double>() / 2}});
            g.ok({{"cmd", "step"}, {"frames", 1}});
        }
        EXPECT_FALSE(g.on("UiCanvas/timerPanel"));
        EXPECT_TRUE(g.on("UiCanvas/pausedPanel"));
        EXPECT_EQ(g.timeScale(), 0.0) << "exactly the pause's time scale";
        int hp = g.heroHp();
        double t = g.ok({{"cmd", "run"}, {"seconds", 2}})["time"];
        EXPECT_EQ(g.ok({{"cmd", "step"}, {"frames", 10}})["time"], t) << "game time stands still";
        EXPECT_EQ(g.heroHp(), hp);
        key(g, "Escape");  // the pause card's Resume
        EXPECT_FALSE(g.on("UiCanvas/pausedPanel"));
        EXPECT_EQ(g.timeScale(), 1.0);
    }
}

TEST(MenusByKeys, EscapeOverAConfirmationIsThatConfirmationsNo) {
    Game g(freshDir("keys-confirm"), {}, "content");
    play(g);
    for (const char* confirm : {"Restart", "Menu"}) {
        SCOPED_TRACE(confirm);
        key(g, "Escape");
        ASSERT_TRUE(g.on("UiCanvas/pausedPanel"));
        g.ok({{"cmd", "tap"}, {"path", std::string("UiCanvas/pausedPanel/Card/") + confirm}});
        const std::string panel = std::string("UiCanvas/") + (confirm == std::string("Restart") ? "SureRestartPanel" : "SureNemuPanel");
        ASSERT_TRUE(g.on(panel));
        key(g, "Escape", 30);
        EXPECT_FALSE(g.on(panel));
        EXPECT_TRUE(g.on("UiCanvas/pausedPanel")) << "still paused";
        EXPECT_EQ(g.timeScale(), 0.0);
        EXPECT_EQ(g.scene()["scene"], "Scene 6");
        key(g, "Escape");
        EXPECT_FALSE(g.on("UiCanvas/pausedPanel"));
        EXPECT_EQ(g.timeScale(), 1.0);
    }
    EXPECT_EQ(loadsOf(g, "Scene 6"), 1u);
}

TEST(MenusByKeys, ASceneLoadingButtonPressedTwiceLoadsOnce) {
    Game g(freshDir("keys-twice"), {}, "content");
    play(g);
    g.ok({{"cmd", "call"}, {"component", "GameManager"}, {"method", "OnTapNext"}});
    ASSERT_TRUE(g.on("UiCanvas/nextPanel"));
    // Two clicks in one frame, as a quick double click lands; then Submit on the focused Yes.
    Json r = g.ok({{"cmd", "rect"}, {"path", "UiCanvas/nextPanel/Card/Yes"}})["rect"];
    double x = r[0].get<double>() + r[2].get<double>() / 2, y = r[1].get<double>() + r[3].get<double>() / 2;
    g.ok({{"cmd", "click"}, {"x", x}, {"y", y}});
    g.ok({{"cmd", "click"}, {"x", x}, {"y", y}});
    g.ok({{"cmd", "step"}, {"frames", 3}});
    EXPECT_EQ(loadsOf(g, "Scene 6"), 2u) << "the first load and one more";
    bool ignored = false;
    Json log = g.ok({{"cmd", "log"}, {"since", 0}});
    for (auto& l : log["lines"]) ignored |= l.get<std::string>().find("on its way; ignored") != std::string::npos;
    EXPECT_TRUE(ignored);

    g.ok({{"cmd", "load"}, {"index", 6}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/Mission1"}});
    g.ok({{"cmd", "key"}, {"key", "Enter"}, {"action", "press"}});
    g.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "press"}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    g.ok({{"cmd", "key"}, {"key", "Enter"}, {"action", "press"}});
    g.ok({{"cmd", "step"}, {"frames", 3}});
    EXPECT_EQ(g.scene()["scene"], "Scene 6");
    EXPECT_EQ(loadsOf(g, "Scene 6"), 3u);
}

// Only key commands from the main menu: play, pick the hero, mission 1, start, pause, back to
// the main menu through its confirmation, and the exit dialog opened and closed.
TEST(MenusByKeys, FromTheMainMenuIntoMissionOneAndBack) {
    Game g(freshDir("keys-walk"), {}, "content");
    g.ok({{"cmd", "load"}, {"index", 0}});
    g.ok({{"cmd", "run"}, {"seconds", 26.5}});  // the start-up screen's wait
    ASSERT_EQ(g.scene()["index"], 4);
    key(g, "Down");  // the ring shows on PLAY, where the focus starts
    key(g, "Up");
    key(g, "Enter");
    ASSERT_EQ(g.scene()["index"], 5);
    key(g, "Enter");  // NEXT
    ASSERT_TRUE(g.on("UiCanvas/SurePanel"));
    key(g, "Escape");
    EXPECT_FALSE(g.on("UiCanvas/SurePanel")) << "Escape is the confirmation's BACK";
    EXPECT_EQ(g.scene()["index"], 5);
    key(g, "Enter");
    key(g, "Enter");  // GO!
    ASSERT_EQ(g.scene()["index"], 6);
    key(g, "Enter");  // mission 1
    ASSERT_TRUE(g.on("UiCanvas/SureSelectPanel"));
    key(g, "Enter");  // FIGHT!
    g.ok({{"cmd", "step"}, {"frames", 3}});
    ASSERT_EQ(g.scene()["scene"], "Scene 6");
    EXPECT_EQ(g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}})["value"], 0);
    key(g, "Enter");  // under the opening shot START is not there yet
    EXPECT_FALSE(g.on("UiCanvas/PauseBtn"));
    g.skipOpening();  // Space held
    auto height = [&] { return g.ok({{"cmd", "find"}, {"path", "Player"}})["position"][1].get<double>(); };
    const double standing = height();
    key(g, "Space", 20);  // START, which has the focus: the press is the button's, not a jump too
    EXPECT_TRUE(g.on("UiCanvas/PauseBtn"));
    EXPECT_NEAR(height(), standing, 0.05);
    key(g, "Escape");
    ASSERT_TRUE(g.on("UiCanvas/pausedPanel"));
    key(g, "Down");   // Restart
    key(g, "Right");  // Menu
    key(g, "Enter");
    ASSERT_TRUE(g.on("UiCanvas/SureNemuPanel"));
    key(g, "Enter");  // Yes
    g.ok({{"cmd", "run"}, {"seconds", 1.5}});
    ASSERT_EQ(g.scene()["index"], 4) << "back through the start-up scene";
    key(g, "Escape");
    ASSERT_TRUE(g.on("UiCanvas/DialogExit"));
    key(g, "Enter");  // STAY has the focus
    EXPECT_FALSE(g.on("UiCanvas/DialogExit"));
    EXPECT_EQ(g.scene()["index"], 4);
}

// Buttons say what they do: a locked mission tells how it opens, the success card names the
// mission its restart and next buttons play, and the restart confirmation after a win says so.
TEST(HonestButtons, LockedMissionsAndTheSuccessCardSayWhatComesNext) {
    Game g(freshDir("honest"), {}, "content");
    g.ok({{"cmd", "load"}, {"index", 6}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    auto hint = [&] { return g.ok({{"cmd", "get"}, {"path", "UiCanvas/Hint"}, {"component", "Text"}})["value"].get<std::string>(); };
    const std::string plain = hint();
    auto clickOn = [&](const std::string& path) {
        Json r = g.ok({{"cmd", "rect"}, {"path", path}})["rect"];
        g.ok({{"cmd", "click"}, {"x", r[0].get<double>() + r[2].get<double>() / 2}, {"y", r[1].get<double>() + r[3].get<double>() / 2}});
    };
    clickOn("UiCanvas/Mission3");
    EXPECT_EQ(hint(), "Win mission 2 to unlock it");
    clickOn("UiCanvas/Mission6");
    EXPECT_EQ(hint(), "Play on to it from mission 5's win");
    g.ok({{"cmd", "run"}, {"seconds", 3.2}});
    EXPECT_EQ(hint(), plain);

    // After winning mission 5: restart plays mission 6, next starts again at mission 1.
    g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", 4}});
    g.ok({{"cmd", "load"}, {"scene", "Scene 6"}});
    g.ok({{"cmd", "call"}, {"component", "GameManager"}, {"method", "OnSuccess"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    auto label = [&](const std::string& path) { return g.ok({{"cmd", "get"}, {"path", path}, {"component", "Text"}})["value"].get<std::string>(); };
    EXPECT_EQ(label("UiCanvas/successPanel/Card/Restart/Label"), "Mission 6");
    EXPECT_EQ(label("UiCanvas/successPanel/Card/Next/Label"), "Next: 1");
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/successPanel/Card/Restart"}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(label("UiCanvas/SureRestartPanel/Card/Title"), "START MISSION 6?");
    EXPECT_EQ(label("UiCanvas/SureRestartPanel/Card/Subtitle"), "Mission 6 starts from the top");
}

// The settings screen opens over the pause card and the main menu, Escape closes it (leaving
// the pause a pause), PRIVACY on it shows the notice in play as well, its sliders take effect, and progress is erased only after the question.
TEST(SettingsScreen, OpensFromPauseAndMenuAndResetsProgressOnlyWhenConfirmed) {
    Game g(freshDir("settings"), {}, "content");
    play(g);
    key(g, "Escape");
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/pausedPanel/Card/Settings"}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_TRUE(g.on("UiCanvas/SettingsPanel"));
    // PRIVACY shows the notice over the pause card's settings too; Escape closes only the notice.
    g.tap("UiCanvas/SettingsPanel/Card/Privacy");
    g.step(1);
    ASSERT_TRUE(g.on("UiCanvas/PrivacyView"));
    EXPECT_GT(g.get("UiCanvas/PrivacyView/Card/Body", "Text").get<std::string>().size(), 200u) << "the notice's own words";
    key(g, "Escape");
    EXPECT_FALSE(g.on("UiCanvas/PrivacyView"));
    EXPECT_TRUE(g.on("UiCanvas/SettingsPanel"));
    EXPECT_EQ(g.timeScale(), 0.0);
    g.ok({{"cmd", "call"}, {"path", "UiCanvas/SettingsPanel"}, {"component", "SettingsScreen"}, {"method", "SetMaster"}, {"args", {0.25}}});
    key(g, "Escape");
    EXPECT_FALSE(g.on("UiCanvas/SettingsPanel"));
    EXPECT_TRUE(g.on("UiCanvas/pausedPanel"));
    EXPECT_EQ(g.timeScale(), 0.0);

    g.ok({{"cmd", "prefs"}, {"key", "coins"}, {"value", 500}});
    g.ok({{"cmd", "load"}, {"index", 4}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/MenuColumn/Settings"}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    Json master = g.ok({{"cmd", "get"}, {"path", "UiCanvas/SettingsPanel/Card/Master"}, {"component", "Slider"}, {"field", "value"}});
    EXPECT_FLOAT_EQ(master["value"].get<float>(), 0.25f) << "the screen shows the level set before";
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/SettingsPanel/Card/Reset"}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_TRUE(g.on("UiCanvas/SettingsPanel/ResetConfirm"));
    key(g, "Escape");
    EXPECT_FALSE(g.on("UiCanvas/SettingsPanel/ResetConfirm")) << "Escape keeps the progress";
    EXPECT_TRUE(g.on("UiCanvas/SettingsPanel"));
    EXPECT_EQ(g.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], 500);
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/SettingsPanel/Card/Reset"}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/SettingsPanel/ResetConfirm/Card/Yes"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_TRUE(g.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"].is_null());
    EXPECT_EQ(g.scene()["index"], 4) << "the menu read again";
}

// The language of a run: --language picks it from the start, and the settings screen's
// button switches the labels on screen at once, through the game's own settings path.
TEST(Languages, TheCommandLineAndTheSettingsButtonChooseTheLanguageOfARun) {
    Game g(freshDir("language"), {"--language", "zh"}, "content");
    g.ok({{"cmd", "load"}, {"index", 4}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    auto label = [&](const std::string& path) { return g.ok({{"cmd", "get"}, {"path", path}, {"component", "Text"}})["value"].get<std::string>(); };
    EXPECT_EQ(label("UiCanvas/MenuColumn/PlayGroup/Play/Label"), "开始");
    EXPECT_EQ(label("UiCanvas/MenuColumn/Exit/Label"), "退出");
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/MenuColumn/Settings"}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/SettingsPanel/Card/Language"}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(label("UiCanvas/MenuColumn/PlayGroup/Play/Label"), "PLAY");
    EXPECT_EQ(label("UiCanvas/SettingsPanel/Card/Title"), "SETTINGS");
    EXPECT_EQ(label("UiCanvas/SettingsPanel/Card/Language/Label"), "English");
    g.ok({{"cmd", "load"}, {"scene", "Scene 6"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(label("UiCanvas/PlayButton/Label"), "START") << "the next scene comes up in it";
}
