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

using rt::test::Game;

struct Outcome {
    bool piloted = false;  // the executable runs the autopilot
    bool won = false;
    double seconds = 0;  // game time from the load to the success dialog
    int heroHealth = 0;
    bool largeForm = false;  // the hero took the large form at some point
};

// Loads mission L and lets the autopilot play, a second at a time, until the success or failure
// dialog shows or `limit` seconds pass.
Outcome play(Game& g, int L, double limit) {
    g.loadMission(L);
    const double start = g.ok({{"cmd", "time"}})["time"].get<double>();
    Outcome o;
    g.run(0.1);
    if (!(o.piloted = g.piloted())) return o;
    for (double t = 0; t < limit; t += 1) {
        Json r = g.run(1);
        o.largeForm |= g.staticValue("HulkTransformManager_AR.isHulk").get<bool>();
        if (g.on("UiCanvas/successPanel")) {
            o.won = true;
            o.seconds = r["time"].get<double>() - start;
            break;
        }
        if (g.on("UiCanvas/failedPanel")) break;
    }
    o.heroHealth = g.heroHp();
    return o;
}

TEST(AutopilotDriver, WinsMissionOneWithinItsTimeLimitAndIsPaid) {
    Game g(rt::test::freshDir("autopilot"), {"--autopilot"}, "content");
    Outcome o = play(g, 0, 300);
    if (!o.piloted) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    ASSERT_TRUE(o.won);
    EXPECT_LT(o.seconds, 300);
    EXPECT_EQ(g.pref("coins"), 100);
    EXPECT_EQ(g.pref("Tank1"), 2);
    EXPECT_GT(o.heroHealth, 0);
    std::printf("mission 1 through the driver: won in %.1f s, hero health %d/130\n", o.seconds, o.heroHealth);
}

TEST(AutopilotDriver, WinsMissionSixAgainstNineBrawlers) {
    Game g(rt::test::freshDir("autopilot"), {"--autopilot"}, "content");
    Outcome o = play(g, 5, 300);
    if (!o.piloted) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    ASSERT_TRUE(o.won);
    EXPECT_EQ(g.get("Player", "HealthManager", "HP"), 450);
    EXPECT_EQ(g.pref("coins"), 850);
    std::printf("mission 6 through the driver: won in %.1f s, hero health %d/450\n", o.seconds, o.heroHealth);
}

// Fifteen brawlers against 250 hit points: the autopilot wins only by taking the large form
// when its button is offered (the T key), where every blow that lands knocks a man down.
TEST(AutopilotDriver, WinsMissionSevenInTheLargeForm) {
    Game g(rt::test::freshDir("autopilot"), {"--autopilot"}, "content");
    Outcome o = play(g, 6, 300);
    if (!o.piloted) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    ASSERT_TRUE(o.won);
    EXPECT_TRUE(o.largeForm);
    EXPECT_GT(o.heroHealth, 0);
    EXPECT_EQ(g.pref("coins"), 1000);
    std::printf("mission 7 through the driver: won in %.1f s, hero health %d/250\n", o.seconds, o.heroHealth);
}

// riot-titan --headless --autopilot for each row at once, each row's result line checked. Seeds
// 2 and 3 of mission 7 and seed 5 of mission 5 the expert once lost (or ran out of time on): it
// stepped after every enemy that drifted a few centimetres out of reach, and from a walk no blow
// starts, so under the crowd's punches it never stood ready. The idle hero is beaten.
TEST(AutopilotHeadless, EachSkillEndsItsMissionAsItShould) {
    struct Row {
        const char* skill;
        const char* where;  // --mission N or --scene NAME
        int seed;
        const char* result;
    };
    // The last: the third arena's rival beats an idle hero, and the line reports the blow that
    // did it (it used to give the bar as it was a frame before, 4/100).
    const Row rows[] = {{"expert", "--mission 7", 2, "result: won"}, {"expert", "--mission 7", 3, "result: won"},
                        {"expert", "--mission 5", 5, "result: won"}, {"idle", "--mission 1", 1, "result: lost, 0 defeated"},
                        {"idle", "--scene Duel3", 1, "result: lost, 0 defeated, hero health 0/100"}};
    std::vector<FILE*> runs;
    for (const Row& r : rows) {
        const std::string dir = rt::test::freshDir(("headless-" + std::to_string(runs.size())).c_str());
        const std::string cmd = std::string(RT_BINARY_DIR) + "/bin/riot-titan --headless --autopilot --skill " + r.skill + " " + r.where +
                                " --seed " + std::to_string(r.seed) + " --assets-dir " + RT_SOURCE_DIR +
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
            << rows[i].skill << ", " << rows[i].where << ", seed " << rows[i].seed << ": " << result;
    }
}

}  // namespace
