// The autopilot through riot-titan --driver --autopilot, from a fresh data folder: mission 1 is
// won within its time limit and paid (coins 100, mission 2 unlocked); mission 6 against nine
// brawlers with the hero at 450. Skipped when the executable does not run the autopilot. And
// headless runs, as ./play makes them: each skill's outcome on the seeds that once went wrong.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/game_process.h"

using Json = nlohmann::json;

namespace {

// A riot-titan --driver on the game's own content, with a fresh data folder; every reply
// is expected to succeed.
class Game : public rt::test::Game {
public:
    Game() : rt::test::Game(rt::test::freshDir(("autopilot-" + std::to_string(++count_)).c_str()), {"--autopilot"}, "content") {}
    Json send(const Json& j) { return ok(j); }
    bool logHas(const std::string& line) {
        const Json reply = send({{"cmd", "log"}, {"since", 0}});
        for (auto& l : reply["lines"])
            if (l.get<std::string>().find(line) != std::string::npos) return true;
        return false;
    }
    bool on(const std::string& path) { return send({{"cmd", "find"}, {"path", path}})["activeInHierarchy"].get<bool>(); }

    struct Outcome {
        bool piloted = false;  // the executable runs the autopilot
        bool won = false;
        double seconds = 0;  // game time from the load to the success dialog
        int heroHealth = 0;
        bool largeForm = false;  // the hero took the large form at some point
    };
    // Loads mission L and lets the autopilot play, a second at a time, until the success or
    // failure dialog shows or `limit` seconds pass.
    Outcome play(int L, double limit) {
        send({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", L}});
        send({{"cmd", "load"}, {"scene", "Scene 6"}});
        const double start = send({{"cmd", "time"}})["time"].get<double>();
        Outcome o;
        send({{"cmd", "run"}, {"seconds", 0.1}});
        if (!(o.piloted = logHas("autopilot: on"))) return o;
        for (double t = 0; t < limit; t += 1) {
            Json r = send({{"cmd", "run"}, {"seconds", 1}});
            o.largeForm |= send({{"cmd", "static"}, {"name", "HulkTransformManager_AR.isHulk"}})["value"].get<bool>();
            if (on("UiCanvas/successPanel")) {
                o.won = true;
                o.seconds = r["time"].get<double>() - start;
                break;
            }
            if (on("UiCanvas/failedPanel")) break;
        }
        o.heroHealth = send({{"cmd", "get"}, {"path", "Player"}, {"component", "HealthManager"}, {"field", "hp"}})["value"].get<int>();
        return o;
    }

private:
    static inline int count_ = 0;
};

TEST(AutopilotDriver, WinsMissionOneWithinItsTimeLimitAndIsPaid) {
    Game g;
    Game::Outcome o = g.play(0, 300);
    if (!o.piloted) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    ASSERT_TRUE(o.won);
    EXPECT_LT(o.seconds, 300);
    EXPECT_EQ(g.send({{"cmd", "prefs"}, {"key", "coins"}})["value"], 100);
    EXPECT_EQ(g.send({{"cmd", "prefs"}, {"key", "Tank1"}})["value"], 2);
    EXPECT_GT(o.heroHealth, 0);
    std::printf("mission 1 through the driver: won in %.1f s, hero health %d/130\n", o.seconds, o.heroHealth);
}

TEST(AutopilotDriver, WinsMissionSixAgainstNineBrawlers) {
    Game g;
    Game::Outcome o = g.play(5, 300);
    if (!o.piloted) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    ASSERT_TRUE(o.won);
    EXPECT_EQ(g.send({{"cmd", "get"}, {"path", "Player"}, {"component", "HealthManager"}, {"field", "HP"}})["value"], 450);
    EXPECT_EQ(g.send({{"cmd", "prefs"}, {"key", "coins"}})["value"], 850);
    std::printf("mission 6 through the driver: won in %.1f s, hero health %d/450\n", o.seconds, o.heroHealth);
}

// Fifteen brawlers against 250 hit points: the autopilot wins only by taking the large form
// when its button is offered (the T key), where every blow that lands knocks a man down.
TEST(AutopilotDriver, WinsMissionSevenInTheLargeForm) {
    Game g;
    Game::Outcome o = g.play(6, 300);
    if (!o.piloted) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    ASSERT_TRUE(o.won);
    EXPECT_TRUE(o.largeForm);
    EXPECT_GT(o.heroHealth, 0);
    EXPECT_EQ(g.send({{"cmd", "prefs"}, {"key", "coins"}})["value"], 1000);
    std::printf("mission 7 through the driver: won in %.1f s, hero health %d/250\n", o.seconds, o.heroHealth);
}

// riot-titan --headless --autopilot for each row at once, each row's result line checked. Seeds
// 2 and 3 of mission 7 and seed 5 of mission 5 the expert once lost (or ran out of time on): it
// stepped after every enemy that drifted a few centimetres out of reach, and from a walk no blow
// starts, so under the crowd's punches it never stood ready. The idle hero is beaten.
TEST(AutopilotHeadless, EachSkillEndsItsMissionAsItShould) {
    struct Row {
        const char* skill;
        int mission, seed;
        const char* result;
    };
    const Row rows[] = {{"expert", 7, 2, "result: won"}, {"expert", 7, 3, "result: won"}, {"expert", 5, 5, "result: won"},
                        {"idle", 1, 1, "result: lost, 0 defeated"}};
    std::vector<FILE*> runs;
    for (const Row& r : rows) {
        const std::string dir = rt::test::freshDir(("headless-" + std::to_string(runs.size())).c_str());
        const std::string cmd = std::string(RT_BINARY_DIR) + "/bin/riot-titan --headless --autopilot --skill " + r.skill + " --mission " +
                                std::to_string(r.mission) + " --seed " + std::to_string(r.seed) + " --assets-dir " + RT_SOURCE_DIR +
                                "/content --data-dir " + dir + " 2>/dev/null";
        runs.push_back(popen(cmd.c_str(), "r"));
        ASSERT_NE(runs.back(), nullptr);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        std::string result;
        char line[512];
        while (std::fgets(line, sizeof line, runs[i]))
            if (std::string l = line; l.find("result:") != std::string::npos) result = l;
        pclose(runs[i]);
        EXPECT_NE(result.find(rows[i].result), std::string::npos)
            << rows[i].skill << ", mission " << rows[i].mission << ", seed " << rows[i].seed << ": " << result;
    }
}

}  // namespace
