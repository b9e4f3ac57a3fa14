// Fights as a player meets them, through riot-titan --driver on the game's own content with a
// fresh data folder each: brawlers hurt a hero who stands still, a landed punch drives a brawler
// back and flashes, cut-scenes cost no health, and holding Skip runs an opening much faster.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/game_process.h"

using Json = nlohmann::json;

namespace {

class Game : public rt::test::Game {
public:
    Game() : rt::test::Game(rt::test::freshDir(("fights-" + std::to_string(++count_)).c_str()), {}, "content") {}
    Json send(const Json& j) { return ok(j); }
    void mission(int L) {
        send({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", L}});
        send({{"cmd", "load"}, {"scene", "Scene 6"}});
    }
    int heroHp() { return send({{"cmd", "get"}, {"path", "Player"}, {"component", "HealthManager"}, {"field", "hp"}})["value"].get<int>(); }
    bool on(const std::string& path) { return send({{"cmd", "find"}, {"path", path}})["activeInHierarchy"].get<bool>(); }
    bool cutScene() { return on("UiCanvas/UIPanel/CutSceneSkip/SkipPrompt"); }
    std::vector<float> pos(const std::string& path) { return send({{"cmd", "find"}, {"path", path}})["position"].get<std::vector<float>>(); }
    // Game seconds of play, a tenth at a time; the periodic advertisement panel is tapped away.
    Json play(double seconds) {
        Json r;
        for (double t = 0; t < seconds; t += 0.1) {
            r = send({{"cmd", "run"}, {"seconds", 0.1}});
            if (on("GameManager") && r["timeScale"].get<double>() > 0 && r["timeScale"].get<double>() < 0.01)
                send({{"cmd", "call"}, {"path", "GameManager"}, {"component", "GameManager"}, {"method", "ClickTimerOK"}, {"args", Json::array()}});
        }
        return r;
    }
    // Runs until no cut-scene has the screen (at most `limit` real seconds); the real time it took.
    double throughCutScenes(double limit) {
        const double start = send({{"cmd", "time"}})["unscaledTime"].get<double>();
        Json r = send({{"cmd", "step"}, {"frames", 2}});
        while (cutScene() && r["unscaledTime"].get<double>() - start < limit) r = send({{"cmd", "step"}, {"frames", 6}});
        return r["unscaledTime"].get<double>() - start;
    }

private:
    static inline int count_ = 0;
};

float flat(const std::vector<float>& a, const std::vector<float>& b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// Mission 1's one brawler and mission 3's three come for a hero who does nothing.
TEST(FightsDriver, AnIdleHeroLosesHealthToBrawlersWithinThirtySeconds) {
    for (int L : {0, 2}) {
        SCOPED_TRACE("mission " + std::to_string(L + 1));
        Game g;
        g.mission(L);
        g.throughCutScenes(60);
        const int before = g.heroHp();
        g.play(30);
        EXPECT_LT(g.heroHp(), before * 9 / 10) << "from " << before;
    }
}

// Waits for a brawler to come close in mission 3, punches it, and follows it for 0.3 s.
TEST(FightsDriver, ALandedPunchDrivesTheBrawlerBack) {
    Game g;
    g.mission(2);
    const std::string group = "Missions/Groups/Mission3/";
    std::vector<std::string> enemies;
    const Json group3 = g.send({{"cmd", "find"}, {"path", "Missions/Groups/Mission3"}});
    for (auto& c : group3["children"])
        if (g.send({{"cmd", "find"}, {"path", group + c.get<std::string>()}})["tag"] == "Enemy") enemies.push_back(group + c.get<std::string>());
    ASSERT_FALSE(enemies.empty());
    std::string near;
    for (int i = 0; i < 600 && near.empty(); ++i) {
        g.send({{"cmd", "step"}, {"frames", 3}});
        for (auto& e : enemies)
            if (g.on(e) && flat(g.pos(e), g.pos("Player")) < 1.2f) near = e;
    }
    ASSERT_FALSE(near.empty()) << "no brawler came within 1.2 m";
    const auto at = g.pos(near);
    const int hp = g.send({{"cmd", "get"}, {"path", near}, {"component", "HealthManager"}, {"field", "hp"}})["value"].get<int>();
    g.send({{"cmd", "key"}, {"key", "J"}, {"action", "press"}});
    // The struck body flashes: its tint shows within the 0.3 s and is gone again 0.3 s later.
    const Json flash = {{"cmd", "get"}, {"path", near}, {"component", "HitFlash"}, {"field", "amount"}};
    double brightest = 0;
    for (int frame = 0; frame < 18; ++frame) {  // 0.3 s
        g.send({{"cmd", "step"}, {"frames", 1}});
        const Json f = g.rt::test::Game::send(flash);  // no flash component before the first blow
        if (f.value("ok", false)) brightest = std::max(brightest, f["value"].get<double>());
    }
    EXPECT_LT(g.send({{"cmd", "get"}, {"path", near}, {"component", "HealthManager"}, {"field", "hp"}})["value"].get<int>(), hp);
    EXPECT_GE(flat(g.pos(near), at), 0.3f);
    EXPECT_GT(brightest, 0.3);
    g.send({{"cmd", "step"}, {"frames", 18}});
    EXPECT_EQ(g.send(flash)["value"].get<double>(), 0.0);
}

// Mission 5's slow-motion opening and mission 3's opening shot: the hero's health stays.
TEST(FightsDriver, CutScenesCostTheHeroNoHealth) {
    for (int L : {4, 2}) {
        SCOPED_TRACE("mission " + std::to_string(L + 1));
        Game g;
        g.mission(L);
        const int before = g.heroHp();
        const double took = g.throughCutScenes(90);
        EXPECT_GT(took, 5.0);  // the opening really played
        EXPECT_EQ(g.heroHp(), before);
    }
}

TEST(FightsDriver, HoldingSkipRunsMissionOnesOpeningUnderAQuarterOfItsTime) {
    double plain = 0, skipped = 0;
    {
        Game g;
        g.mission(0);
        plain = g.throughCutScenes(90);
    }
    {
        Game g;
        g.mission(0);
        g.send({{"cmd", "key"}, {"key", "Space"}, {"action", "down"}});
        skipped = g.throughCutScenes(90);
        g.send({{"cmd", "key"}, {"key", "Space"}, {"action", "up"}});
        EXPECT_TRUE(g.on("Player"));
        EXPECT_EQ(g.send({{"cmd", "time"}})["timeScale"], 1.0);
    }
    EXPECT_GT(plain, 20.0);
    EXPECT_LT(skipped, plain / 4) << "plain " << plain << " s, skipped " << skipped << " s";
}

}  // namespace
