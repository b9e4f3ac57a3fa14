// The gameplay scene "Scene 6" played through the driver, as QA would: a won mission
// paid into the store, the rate prompt, pause and resume, the confirmations, and quitting.
#include "tests/support/game_process.h"

using namespace rt::test;

namespace {

// Puts the unlock count and the mission index in place before the load, so the scene starts with
// them, then taps play. The mission counts from 0: start(g, 2) plays mission three.
Game& start(Game& g, int mission) {
    g.ok({{"cmd", "prefs"}, {"key", "Tank1"}, {"value", 1}});  // as mission selection leaves it
    g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", mission}});
    g.ok({{"cmd", "load"}, {"scene", "Scene 6"}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/PlayButton"}});
    return g;
}

bool active(Game& g, const std::string& path) { return g.ok({{"cmd", "find"}, {"path", path}})["activeInHierarchy"]; }
Json pref(Game& g, const char* key) { return g.ok({{"cmd", "prefs"}, {"key", key}})["value"]; }
// Searches the log from its beginning for a line equal to the given text; a longer line that
// merely contains it does not count.
bool logged(Game& g, const std::string& line) {
    Json r = g.ok({{"cmd", "log"}, {"since", 0}});
    for (auto& l : r["lines"])
        if (l == line) return true;
    return false;
}

}  // namespace

TEST(Scene6, WinningMissionOnePaysAndUnlocksOneSecondLater) {
    Game g(freshDir("s6win"), {}, "content");
    start(g, 0);
    g.ok({{"cmd", "call"}, {"component", "GameManager"}, {"method", "OnSuccessAfter"}});
    EXPECT_FALSE(active(g, "UiCanvas/Controls")) << "controls go at once";
    // 0.9 s and then 0.2 s bracket the one-second delay: the panel is still hidden at 0.9 s and
    // must show by 1.1 s.
    g.ok({{"cmd", "run"}, {"seconds", 0.9}});
    EXPECT_FALSE(active(g, "UiCanvas/successPanel"));
    g.ok({{"cmd", "run"}, {"seconds", 0.2}});
    EXPECT_TRUE(active(g, "UiCanvas/successPanel"));
    EXPECT_EQ(pref(g, "coins"), 100);
    EXPECT_EQ(g.ok({{"cmd", "get"}, {"path", "UiCanvas/successPanel/Card/RewardText"}, {"component", "Text"}})["value"], "100");
    EXPECT_EQ(g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}})["value"], 1);
    // The index counts from 0 and Tank1 from 1, so one win moves the first from 0 to 1 and the
    // second from 1 to 2.
    EXPECT_EQ(pref(g, "Tank1"), 2);
    EXPECT_EQ(pref(g, "LevelOpen"), 1) << "the gameplay scene's build index";
    EXPECT_EQ(g.ok({{"cmd", "time"}})["timeScale"], 0.0);
    EXPECT_TRUE(logged(g, "host: ShowAD"));
    // Next: the confirmation, then the same scene again with the next mission.
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/successPanel/Card/Next"}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/nextPanel/Card/Yes"}});
    g.ok({{"cmd", "step"}, {"frames", 3}});
    EXPECT_EQ(g.ok({{"cmd", "scene"}})["scene"], "Scene 6");
    EXPECT_EQ(g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}})["value"], 1);
    // The scene name was the same before the tap, so it cannot prove a reload. The hidden panel
    // and the running clock show that the scene began afresh.
    EXPECT_FALSE(active(g, "UiCanvas/successPanel"));
    EXPECT_EQ(g.ok({{"cmd", "time"}})["timeScale"], 1.0);
}

TEST(Scene6, RatePromptAfterMissionThreeAndItsLaterAnswer) {
    Game g(freshDir("s6rate"), {}, "content");
    start(g, 2);
    g.ok({{"cmd", "call"}, {"component", "GameManager"}, {"method", "OnSuccessAfter"}});
    // Checked before any time is run: the log line comes with the call itself, while the panel
    // waits for the delay.
    EXPECT_TRUE(logged(g, "rateShow"));
    g.ok({{"cmd", "run"}, {"seconds", 1.1}});
    EXPECT_TRUE(active(g, "UiCanvas/ratePanel"));
    EXPECT_FALSE(active(g, "UiCanvas/successPanel"));
    EXPECT_EQ(g.ok({{"cmd", "time"}})["timeScale"], 0.0);
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/ratePanel/Card/Later"}});
    EXPECT_TRUE(active(g, "UiCanvas/successPanel"));
    EXPECT_EQ(pref(g, "RateSeen"), 1);
    EXPECT_EQ(pref(g, "coins"), 400);
}

TEST(Scene6, PauseResumeAndTheMainMenuConfirmation) {
    Game g(freshDir("s6pause"), {}, "content");
    start(g, 0);
    g.ok({{"cmd", "step"}, {"frames", 2}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/PauseBtn"}});
    EXPECT_TRUE(active(g, "UiCanvas/pausedPanel"));
    EXPECT_FALSE(active(g, "UiCanvas/PauseBtn"));
    EXPECT_EQ(g.ok({{"cmd", "time"}})["timeScale"], 0.0);
    // The first 30 frames give the reference time, taken after the pause. The next 30 must return
    // exactly the same number, with no tolerance.
    double before = g.ok({{"cmd", "step"}, {"frames", 30}})["time"];
    EXPECT_EQ(g.ok({{"cmd", "step"}, {"frames", 30}})["time"], before) << "game time stands still";
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/pausedPanel/Card/Resume"}});
    EXPECT_FALSE(active(g, "UiCanvas/pausedPanel"));
    EXPECT_TRUE(active(g, "UiCanvas/PauseBtn"));
    EXPECT_EQ(g.ok({{"cmd", "time"}})["timeScale"], 1.0);
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/PauseBtn"}});
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/pausedPanel/Card/Menu"}});
    // Menu in the pause card opens a confirmation, and its Yes does the leaving. Scene 0 is the
    // splash, so the way back to the main menu runs through start-up again.
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/SureNemuPanel/Card/Yes"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.ok({{"cmd", "scene"}})["index"], 0);
}

TEST(Scene6, QuittingFromTheGameLeavesTheInventoryFlag) {
    std::string dir = freshDir("s6quit");
    {
        // The inner scope ends the first game before the second opens the same folder, so the flag
        // read below must come from what was stored on disk, not from a running process.
        Game g(dir, {}, "content");
        start(g, 0);
        g.ok({{"cmd", "quit"}});
        EXPECT_EQ(g.waitExit(), 0);
    }
    Game again(dir, {}, "content");
    EXPECT_EQ(pref(again, "InventoryStoredToLoad"), 1);
}
