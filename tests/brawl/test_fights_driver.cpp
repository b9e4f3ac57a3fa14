// Fights as a player meets them, through riot-titan --driver on the game's own content with a
// fresh data folder each: brawlers hurt a hero who stands still, a landed punch drives a brawler
// back and flashes, cut-scenes cost no health, holding Skip runs an opening much faster, and the
// opening is seen clear of START and the HUD, with Space a skip or a button press, never both.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/game_process.h"

using Json = nlohmann::json;

namespace {

using rt::test::Game;

Game fresh() { return Game(rt::test::freshDir("fights"), {}, "content"); }
bool cutScene(Game& g) { return g.on("UiCanvas/UIPanel/CutSceneSkip/SkipPrompt"); }
std::vector<float> pos(Game& g, const std::string& path) { return g.ok({{"cmd", "find"}, {"path", path}})["position"].get<std::vector<float>>(); }
// Game seconds of play, a tenth at a time; the periodic advertisement panel is tapped away.
Json play(Game& g, double seconds) {
    Json r;
    for (double t = 0; t < seconds; t += 0.1) {
        r = g.run(0.1);
        if (g.on("GameManager") && r["timeScale"].get<double>() > 0 && r["timeScale"].get<double>() < 0.01)
            g.ok({{"cmd", "call"}, {"path", "GameManager"}, {"component", "GameManager"}, {"method", "ClickTimerOK"}, {"args", Json::array()}});
    }
    return r;
}

float flat(const std::vector<float>& a, const std::vector<float>& b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// Mission 1's one brawler and mission 3's three come for a hero who does nothing, and flash it red.
TEST(FightsDriver, AnIdleHeroLosesHealthToBrawlersWithinThirtySeconds) {
    for (int L : {0, 2}) {
        SCOPED_TRACE("mission " + std::to_string(L + 1));
        Game g = fresh();
        g.loadMission(L);
        g.throughCutScene(60);
        const int before = g.heroHp();
        play(g, 30);
        EXPECT_LT(g.heroHp(), before * 9 / 10) << "from " << before;
        // The next blow flashes the hero's body: the parts it wears in play, put on after it
        // started (the flash once tinted only those it had at the start, long gone).
        const Json amount = {{"cmd", "get"}, {"path", "Player"}, {"component", "HitFlash"}, {"field", "amount"}};
        for (int frame = 0; frame < 600 && g.ok(amount)["value"].get<double>() == 0; ++frame) g.step(1);
        EXPECT_GE(g.ok({{"cmd", "get"}, {"path", "Player"}, {"component", "HitFlash"}, {"field", "tinted"}})["value"].get<int>(), 15)
            << "drawn parts tinted when the hero was struck (its body has about twenty; the stale list found seven)";
    }
}

// Waits for a brawler to come close in mission 3, punches it, and follows it for 0.3 s.
TEST(FightsDriver, ALandedPunchDrivesTheBrawlerBack) {
    Game g = fresh();
    g.loadMission(2);
    const std::string group = "Missions/Groups/Mission3/";
    std::vector<std::string> enemies;
    const Json group3 = g.ok({{"cmd", "find"}, {"path", "Missions/Groups/Mission3"}});
    for (auto& c : group3["children"])
        if (g.ok({{"cmd", "find"}, {"path", group + c.get<std::string>()}})["tag"] == "Enemy") enemies.push_back(group + c.get<std::string>());
    ASSERT_FALSE(enemies.empty());
    std::string near;
    for (int i = 0; i < 600 && near.empty(); ++i) {
        g.ok({{"cmd", "step"}, {"frames", 3}});
        for (auto& e : enemies)
            if (g.on(e) && flat(pos(g, e), pos(g, "Player")) < 1.2f) near = e;
    }
    ASSERT_FALSE(near.empty()) << "no brawler came within 1.2 m";
    const auto at = pos(g, near);
    const int hp = g.ok({{"cmd", "get"}, {"path", near}, {"component", "HealthManager"}, {"field", "hp"}})["value"].get<int>();
    g.ok({{"cmd", "key"}, {"key", "J"}, {"action", "press"}});
    // The struck body flashes: its tint shows within the 0.3 s and is gone again 0.3 s later.
    const Json flash = {{"cmd", "get"}, {"path", near}, {"component", "HitFlash"}, {"field", "amount"}};
    double brightest = 0;
    for (int frame = 0; frame < 18; ++frame) {  // 0.3 s
        g.ok({{"cmd", "step"}, {"frames", 1}});
        brightest = std::max(brightest, g.ok(flash)["value"].get<double>());  // a brawler has its flash from the start
    }
    EXPECT_LT(g.ok({{"cmd", "get"}, {"path", near}, {"component", "HealthManager"}, {"field", "hp"}})["value"].get<int>(), hp);
    EXPECT_GE(flat(pos(g, near), at), 0.3f);
    EXPECT_GT(brightest, 0.3);
    g.ok({{"cmd", "step"}, {"frames", 18}});
    EXPECT_EQ(g.ok(flash)["value"].get<double>(), 0.0);
}

// Mission 5's slow-motion opening and mission 3's opening shot: the hero's health stays.
TEST(FightsDriver, CutScenesCostTheHeroNoHealth) {
    for (int L : {4, 2}) {
        SCOPED_TRACE("mission " + std::to_string(L + 1));
        Game g = fresh();
        g.loadMission(L);
        const int before = g.heroHp();
        const double took = g.throughCutScene(90);
        EXPECT_GT(took, 5.0);  // the opening really played
        EXPECT_EQ(g.heroHp(), before);
    }
}

TEST(FightsDriver, HoldingSkipRunsMissionOnesOpeningUnderAQuarterOfItsTime) {
    double plain = 0, skipped = 0;
    {
        Game g = fresh();
        g.loadMission(0);
        plain = g.throughCutScene(90);
    }
    {
        Game g = fresh();
        g.loadMission(0);
        g.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "down"}});
        skipped = g.throughCutScene(90);
        g.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "up"}});
        EXPECT_TRUE(g.on("Player"));
        EXPECT_EQ(g.ok({{"cmd", "time"}})["timeScale"], 1.0);
    }
    EXPECT_GT(plain, 20.0);
    EXPECT_LT(skipped, plain / 4) << "plain " << plain << " s, skipped " << skipped << " s";
}

// The opening is seen clear: START, the statement and the countdown come when it ends. They are
// switched on all along (set-up's rule), only unseen and out of reach, so Space held to skip
// the shot does not press START too.
TEST(FightsDriver, TheOpeningHoldsStartBackUntilItEnds) {
    Game g = fresh();
    g.loadMission(0);
    g.step(2);
    ASSERT_TRUE(cutScene(g));
    for (const char* o : {"UiCanvas/PlayButton", "UiCanvas/UIPanel/Statement", "UiCanvas/UIPanel/TimeText"}) {
        EXPECT_TRUE(g.on(o)) << o;
        EXPECT_EQ(g.get(o, "CanvasGroup", "alpha"), 0.0) << o;
    }
    EXPECT_NE(g.error({{"cmd", "tap"}, {"path", "UiCanvas/PlayButton"}}), "") << "START cannot be pressed under the shot";
    g.throughCutScene(90, true);
    EXPECT_FALSE(g.on("UiCanvas/PauseBtn")) << "the skip did not start the mission";
    for (const char* o : {"UiCanvas/PlayButton", "UiCanvas/UIPanel/Statement", "UiCanvas/UIPanel/TimeText"})
        EXPECT_EQ(g.get(o, "CanvasGroup", "alpha"), 1.0) << o;
    g.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "press"}});  // out of a shot Space is Submit: START
    g.step(2);
    EXPECT_FALSE(g.on("UiCanvas/PlayButton"));
    EXPECT_TRUE(g.on("UiCanvas/PauseBtn"));
}

// A Space press that works a panel's button (the advertisement panel's Continue, over the
// opening) is not a skip: held on, the opening runs at its own pace until Space is pressed anew.
TEST(FightsDriver, ASpacePressThatWorksAButtonDoesNotSkip) {
    Game g = fresh();
    g.loadMission(0);
    g.run(1);
    g.ok({{"cmd", "set"}, {"path", "GameManager"}, {"component", "GameManager"}, {"field", "timer"}, {"value", 29.99}});
    g.step(2);
    ASSERT_TRUE(g.on("UiCanvas/timerPanel"));
    g.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "down"}});
    g.step(2);
    EXPECT_FALSE(g.on("UiCanvas/timerPanel")) << "Space pressed Continue";
    const double before = g.ok({{"cmd", "time"}})["time"].get<double>();
    const double gameSecond = g.run(1)["time"].get<double>() - before;
    EXPECT_LT(gameSecond, 2.0) << "held on after the button, Space does not run the opening faster";
    ASSERT_TRUE(cutScene(g));
    g.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "up"}});
    g.step(1);
    g.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "down"}});
    const double again = g.ok({{"cmd", "time"}})["time"].get<double>();
    EXPECT_GT(g.run(1)["time"].get<double>() - again, 3.0) << "pressed anew, it skips";
    g.ok({{"cmd", "key"}, {"key", "Space"}, {"action", "up"}});
}

}  // namespace
