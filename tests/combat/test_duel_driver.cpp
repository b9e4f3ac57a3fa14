// The duel through riot-titan --driver --autopilot, from a fresh data folder: mission 2, the
// chained duel, is won through the inputs alone and paid. Skipped when the executable does not
// run the autopilot.
#include <string>

#include "tests/support/game_process.h"

using Json = nlohmann::json;

namespace {

using rt::test::Game;

TEST(DuelDriver, TheAutopilotWinsTheDuelMissionAndIsPaid) {
    Game g(rt::test::freshDir("duel-autopilot"), {"--autopilot"}, "content");
    g.loadMission(1);
    const double start = g.ok({{"cmd", "time"}})["time"].get<double>();
    g.run(0.1);
    if (!g.piloted()) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    EXPECT_EQ(g.get("Missions/MissionObject", "Ironman_Controler", "totalenemy"), 2);
    double won = -1;
    for (double t = 0; t < 200 && won < 0; t += 1) {
        Json r = g.run(1);
        if (g.on("UiCanvas/successPanel")) won = r["time"].get<double>() - start;
        ASSERT_FALSE(g.on("UiCanvas/failedPanel")) << "lost the duel at " << t << " s";
    }
    ASSERT_GE(won, 0) << "no result within 200 s";
    EXPECT_EQ(g.get("Missions/MissionObject", "Ironman_Controler", "enemycount"), 2);
    EXPECT_EQ(g.pref("coins"), 250);
    const double bar = g.ok({{"cmd", "get"}, {"path", "UiCanvas/UIPanel/DuelBars/HeroFrame/Player1Life (1)"},
                               {"component", "Image"}, {"field", "fillAmount"}})["value"].get<double>();
    EXPECT_GT(bar, 0);
    std::printf("duel (mission 2) through the driver: won in %.1f s, hero's bar %.2f\n", won, bar);
}

}  // namespace
