// The player's path through the menus, driven like a player from a fresh data folder:
// start-up, main menu, character selection, mission selection, then the mission.
#include "tests/support/game_process.h"

using namespace rt::test;

// One game process carries the whole walk, so each check relies on the scene and stored values
// left by the steps before it. After a tap that changes scene, two frames are stepped before the
// scene is read.
TEST(MenusPath, FromStartUpToTheMission) {
    Game g(freshDir("path"), {}, "content");
    g.ok({{"cmd", "load"}, {"index", 0}});
    // The two runs bracket the change: scene 0 still shows at 25.5 s, and scene 4 must show by
    // 26.5 s.
    g.ok({{"cmd", "run"}, {"seconds", 25.5}});
    EXPECT_EQ(g.scene()["index"], 0) << "the splash holds for its wait";
    g.ok({{"cmd", "run"}, {"seconds", 1}});
    EXPECT_EQ(g.scene()["index"], 4) << "then the main menu, 1 s after the advertising layer started";

    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/MenuColumn/PlayGroup/Play"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.scene()["index"], 5);
    EXPECT_EQ(g.pref("SelectedHorse"), 0) << "play stored 1, character selection then stores what it shows";

    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/Select"}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/SurePanel/Panel/Go"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.scene()["index"], 6);
    EXPECT_EQ(g.pref("Tank1"), 1) << "first launch unlocks mission 1 only";
    // Here the tap itself has to fail: a non-empty error is the proof that the locked button
    // refuses it.
    EXPECT_NE(g.error({{"cmd", "tap"}, {"path", "UiCanvas/Mission2"}}), "") << "mission 2 is locked";

    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/Mission1"}});
    EXPECT_EQ(g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}})["value"], 4) << "set only on confirmation";
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/SureSelectPanel/Panel/Start"}});
    // Mission 1 is stored as 0, so the index counts from zero while the button names count from
    // one.
    EXPECT_EQ(g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}})["value"], 0);
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.scene()["scene"], "Scene 6");

    // Back buttons go the other way.
    g.ok({{"cmd", "load"}, {"index", 6}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/Back"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.scene()["index"], 5);
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/Back"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.scene()["index"], 4);
}

TEST(MenusPath, StoredUnlocksAreClampedWhenTheScreenReadsThem) {
    Game g(freshDir("clamp"), {}, "content");
    // The value has to be stored before scene 6 loads, since loading is what cuts 7 down to 5 and
    // writes it back.
    g.ok({{"cmd", "prefs"}, {"key", "Tank1"}, {"value", 7}});
    g.ok({{"cmd", "load"}, {"index", 6}});
    EXPECT_EQ(g.pref("Tank1"), 5);
    // Going up to the stored 7 catches a screen that uses the raw value: button 5 must be
    // interactable, 6 and 7 not.
    for (int m = 1; m <= 7; ++m) {
        SCOPED_TRACE(m);
        Json r = g.ok({{"cmd", "get"}, {"path", "UiCanvas/Mission" + std::to_string(m)}, {"component", "Button"}, {"field", "interactable"}});
        EXPECT_EQ(r["value"], m <= 5);
    }
}
