// The duel through riot-titan --driver --autopilot, from a fresh data folder: mission 2, the
// chained duel, is won through the inputs alone and paid. Skipped when the executable does not
// run the autopilot.
#include <string>

#include "tests/support/game_process.h"

using Json = nlohmann::json;

namespace {

// Runs the game as a separate process and talks to it in JSON commands, with small helpers over
// the replies. The fresh data folder matters to the result, since coins saved by an earlier run
// would spoil the exact amount checked at the end.
class Game : public rt::test::Game {
public:
    Game() : rt::test::Game(rt::test::freshDir("duel-autopilot"), {"--autopilot"}, "content") {}
    Json send(const Json& j) { return ok(j); }
    bool on(const std::string& path) { return send({{"cmd", "find"}, {"path", path}})["activeInHierarchy"].get<bool>(); }
    bool piloted() {
        // The reply is kept in a variable because looping over a member of a temporary would leave
        // the loop with a dangling reference.
        const Json reply = send({{"cmd", "log"}, {"since", 0}});
        for (auto& l : reply["lines"])
            if (l.get<std::string>().find("autopilot: on") != std::string::npos) return true;
        return false;
    }
};

TEST(DuelDriver, TheAutopilotWinsTheDuelMissionAndIsPaid) {
    Game g;
    g.send({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", 1}});
    g.send({{"cmd", "load"}, {"scene", "Scene 6"}});
    // The win is timed from here, not from the start of the process.
    const double start = g.send({{"cmd", "time"}})["time"].get<double>();
    // Gives the autopilot a few frames to write its log line before piloted() looks for it.
    g.send({{"cmd", "run"}, {"seconds", 0.1}});
    if (!g.piloted()) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    EXPECT_EQ(g.send({{"cmd", "get"}, {"path", "Missions/MissionObject"}, {"component", "Ironman_Controler"}, {"field", "totalenemy"}})["value"], 2);
    // A negative value means no win yet; it keeps the loop going and fails the check after it.
    double won = -1;
    // The game advances in one-second slices, so the reported time can be up to a second late.
    for (double t = 0; t < 200 && won < 0; t += 1) {
        Json r = g.send({{"cmd", "run"}, {"seconds", 1}});
        if (g.on("UiCanvas/successPanel")) won = r["time"].get<double>() - start;
        ASSERT_FALSE(g.on("UiCanvas/failedPanel")) << "lost the duel at " << t << " s";
    }
    ASSERT_GE(won, 0) << "no result within 200 s";
    EXPECT_EQ(g.send({{"cmd", "get"}, {"path", "Missions/MissionObject"}, {"component", "Ironman_Controler"}, {"field", "enemycount"}})["value"], 2);
    EXPECT_EQ(g.send({{"cmd", "prefs"}, {"key", "coins"}})["value"], 250);
    const double bar = g.send({{"cmd", "get"}, {"path", "UiCanvas/UIPanel/DuelBars/HeroFrame/Player1Life (1)"},
                               {"component", "Image"}, {"field", "fillAmount"}})["value"].get<double>();
    EXPECT_GT(bar, 0);
    std::printf("duel (mission 2) through the driver: won in %.1f s, hero's bar %.2f\n", won, bar);
}

}  // namespace
