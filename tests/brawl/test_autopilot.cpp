// The autopilot playing Scene 6 in-process, only through the inputs: it wins mission 1 within
// its time limit (paid 100 coins, mission 2 unlocked), mission 6 against nine brawlers and
// mission 7 against fifteen in the large form.
#include <algorithm>
#include <cstdlib>

#include "app/autopilot.h"
#include "combat/HealthManager.h"
#include "combat/HulkTransformManager_AR.h"
#include "fixtures.h"
#include "gameplay/GlobalScripts.h"
#include "gameplay/TimeController.h"
#include "platform/prefs/prefs.h"

namespace rt::test {
namespace {

struct AutopilotTest : BrawlTest {
    // Plays mission index L until the autopilot sees a result or `limit` seconds of game time pass.
    app::Autopilot& play(int L, float limit) {
        GlobalScripts::CurrLevelIndex = L;
        EXPECT_NE(loadScene6(), nullptr);
        pilot.attach();
        for (int i = 0; i < int(limit / kDt) && !pilot.finished(); ++i) {
            pilot.beforeFrame();
            frames(1);
        }
        pilot.beforeFrame();  // sees the last frame's result
        return pilot;
    }
    app::Autopilot pilot{std::getenv("RT_AUTOPILOT_LOG") ? stdout : nullptr};
};

TEST_F(AutopilotTest, WinsMissionOneWithinItsTimeLimit) {
    app::Autopilot& p = play(0, 300);
    ASSERT_EQ(p.result(), "won");
    EXPECT_LT(p.resultTime(), 300);
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_EQ(p.defeated(), 1);
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    EXPECT_EQ(Prefs::GetInt("Tank1"), 2);
    EXPECT_GT(p.heroHealth(), 0);
    RecordProperty("seconds", std::to_string(p.resultTime()));
    RecordProperty("heroHealth", std::to_string(p.heroHealth()) + "/" + std::to_string(p.heroMaxHealth()));
    std::printf("mission 1: won in %.1f s, hero health %d/%d\n", p.resultTime(), p.heroHealth(), p.heroMaxHealth());
}

TEST_F(AutopilotTest, WinsMissionSixAgainstNineBrawlers) {
    app::Autopilot& p = play(5, 300);
    ASSERT_EQ(p.result(), "won") << (p.events().empty() ? "" : p.events().back());
    EXPECT_EQ(p.defeated(), 9);
    EXPECT_EQ(p.heroMaxHealth(), 450);
    EXPECT_EQ(Prefs::GetInt("coins"), 850);
    std::printf("mission 6: won in %.1f s, hero health %d/%d\n", p.resultTime(), p.heroHealth(), p.heroMaxHealth());
}

// Fifteen brawlers against 250 hit points: won by taking the large form each time its button
// is offered (the key, as a player would).
TEST_F(AutopilotTest, WinsMissionSevenInTheLargeForm) {
    app::Autopilot& p = play(6, 300);
    ASSERT_EQ(p.result(), "won") << (p.events().empty() ? "" : p.events().back());
    EXPECT_GE(p.defeated(), 15);  // the quota; a large-form blow may fell one more on the way
    EXPECT_EQ(p.heroMaxHealth(), 250);
    EXPECT_GT(p.heroHealth(), 0);
    EXPECT_NE(std::find_if(p.events().begin(), p.events().end(), [](const std::string& e) { return e.find("large form") != std::string::npos; }),
              p.events().end());
    std::printf("mission 7: won in %.1f s, hero health %d/%d\n", p.resultTime(), p.heroHealth(), p.heroMaxHealth());
}

// The novice reacts late, strikes from too far as often as not and never takes the large form:
// fifteen brawlers in mission 7 are too many for it.
TEST_F(AutopilotTest, ANoviceNeverTakesTheLargeFormAndLosesMissionSeven) {
    app::Autopilot novice{nullptr, app::Autopilot::Skill::Novice};
    GlobalScripts::CurrLevelIndex = 6;
    ASSERT_NE(loadScene6(), nullptr);
    novice.attach();
    bool large = false;
    for (int i = 0; i < int(300 / kDt) && !novice.finished(); ++i) {
        novice.beforeFrame();
        frames(1);
        large |= HulkTransformManager_AR::isHulk;
    }
    novice.beforeFrame();
    EXPECT_EQ(novice.result(), "lost");
    EXPECT_FALSE(large);
    std::printf("mission 7, novice: %s in %.1f s, %d defeated\n", novice.result().c_str(), novice.resultTime(), novice.defeated());
}

}  // namespace
}  // namespace rt::test
