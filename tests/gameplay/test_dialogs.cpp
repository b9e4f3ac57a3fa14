// The result dialogs on a small fixture: what a win pays and unlocks, the first result
// holding the screen, the time-out panel, and dialogs with references left unset.
#include <limits>
#include <optional>

#include "fixtures.h"
#include "gameplay/GameDialogs_AR.h"
#include "gameplay/GlobalScripts.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"

namespace rt::test {
namespace {

using Dialogs = GameplayTest;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();


TEST_F(Dialogs, WinPaysItsRewardOnceAndUnlocksTheNextMission) {
    // The rewards in the table follow 100 + 150 * index for indices 0 to 9: 100 for 0, 400 for 2,
    // 1450 for 9. "Tank1" ends as the larger of its old value and index + 2, so index 2 lifts 3 to
    // 4, while index 0 leaves 5 alone.
    struct Case {
        int32_t index;
        std::optional<int32_t> coinsBefore;
        int32_t tank1Before;
        std::optional<int32_t> coins;  // after; none: never written
        const char* reward;
        int32_t indexAfter, tank1After;
    };
    const Case cases[] = {
        {0, std::nullopt, 1, 100, "100", 1, 2},   // first win on a fresh store
        {0, 500, 5, 600, "100", 1, 5},            // coins add up; unlocked missions never drop
        {2, 250, 3, 650, "400", 3, 4},
        {9, kMax - 100, 1, kMax, "1450", 10, 11}, // the sum saturates
        {10, 250, 1, 250, "0", 11, 12},           // no reward past the table
        {-1, std::nullopt, 1, std::nullopt, "0", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Each case needs its own engine, store and sound history, because the result dialog opens
        // once per scene and the checks below count exact values.
        Engine::reset();
        Prefs::useMemory();
        Audio::reset();
        loadFixture("flow.json");
        if (c.coinsBefore) Prefs::SetInt("coins", *c.coinsBefore);
        Prefs::SetInt("Tank1", c.tank1Before);
        Prefs::SetInt("InventoryStoredToLoad", 1);
        GlobalScripts::CurrLevelIndex = c.index;
        // Switched on first, so that finding them off later shows that the dialog hid them.
        at("PauseBtn").SetActive(true);
        at("mobileControls").SetActive(true);

        dialogs().Dia_Success();
        // FindInt tells a missing key from a stored 0, which matters for index -1: no reward means
        // that "coins" is not even created.
        EXPECT_EQ(Prefs::FindInt("coins"), c.coins);
        EXPECT_EQ(text("RewardText"), c.reward);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.indexAfter);
        EXPECT_EQ(Prefs::GetInt("Tank1"), c.tank1After);
        EXPECT_EQ(Prefs::GetInt("LevelOpen"), 1);  // the fixture stands at build index 1
        EXPECT_EQ(Prefs::GetInt("InventoryStoredToLoad"), 0);
        EXPECT_TRUE(on("successPanel"));
        EXPECT_FALSE(on("PauseBtn"));
        EXPECT_FALSE(on("mobileControls"));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(Audio::playCount("sfx/success"), 1u);

        // Asked again (a second report of the same win): only the inventory flag is written.
        Prefs::SetInt("InventoryStoredToLoad", 1);
        // The flag is 1 in this snapshot and is set back to 1 after the second call, which cancels
        // the one write that is allowed. Any other change to the store, such as a second reward,
        // would break the comparison.
        auto before = Prefs::all();
        dialogs().Dia_Success();
        Prefs::SetInt("InventoryStoredToLoad", 1);
        EXPECT_EQ(Prefs::all(), before);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.indexAfter);
        EXPECT_EQ(Audio::playCount("sfx/success"), 1u);
    }
}

// A lost arena stays the arena (restart fights it again); a won one opens the next entry and
// ends there, so the mission that follows (next, restart) is a plain mission under its own rule.
TEST_F(Dialogs, AnArenaEndsWithItsWin) {
    loadFixture("flow.json");
    GlobalScripts::CurrLevelIndex = 1;
    GlobalScripts::CurrArena = 2;
    dialogs().Dia_Failed();
    EXPECT_EQ(GlobalScripts::CurrArena, 2);

    loadFixture("flow.json");
    dialogs().Dia_Success();
    EXPECT_EQ(Prefs::GetInt("LevelOpen"), 3);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2);
    EXPECT_EQ(GlobalScripts::CurrArena, 0);

    loadFixture("flow.json");
    Prefs::SetInt("LevelOpen", 0);  // shows which rule the mission's win applies
    dialogs().Dia_Success();
    EXPECT_EQ(Prefs::GetInt("LevelOpen"), 1) << "the build-index rule, not the arena's";
    EXPECT_EQ(Prefs::GetInt("Tank1"), 4);
}

// The first result wins: a late failure may silence the music, but it opens no panel, plays no
// sound and takes nothing back. The 250 coins are the reward for index 1, 100 + 150.
TEST_F(Dialogs, FailureAfterSuccessOnlyStopsTheMusic) {
    loadFixture("flow.json");
    GlobalScripts::CurrLevelIndex = 1;
    auto* music = at("Cam").GetComponent<AudioSource>();
    music->Play();
    dialogs().Dia_Success();
    dialogs().Dia_Failed();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(on("successPanel"));
    EXPECT_FALSE(on("failedPanel"));
    EXPECT_EQ(Audio::playCount("sfx/fail"), 0u);
    EXPECT_EQ(Prefs::GetInt("coins"), 250);
}

TEST_F(Dialogs, SuccessAfterFailureOnlyClearsTheInventoryFlag) {
    loadFixture("flow.json");
    GlobalScripts::CurrLevelIndex = 1;
    // On beforehand, so that the failure dialog has something to hide.
    at("GameControls").SetActive(true);
    dialogs().Dia_Failed();
    EXPECT_TRUE(on("failedPanel"));
    EXPECT_FALSE(on("GameControls"));
    EXPECT_EQ(Audio::playCount("sfx/fail"), 1u);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Prefs::SetInt("InventoryStoredToLoad", 1);
    dialogs().Dia_Success();
    // The whole store is compared, so this also shows that neither call wrote coins, "Tank1" or
    // "LevelOpen".
    EXPECT_EQ(Prefs::all(), (std::vector<PrefEntry>{{"InventoryStoredToLoad", PrefValue{int32_t(0)}}}));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
    EXPECT_FALSE(on("successPanel"));
    // The fixture's own text is still there, so the reward was not even shown.
    EXPECT_EQ(text("RewardText"), "-");
}

TEST_F(Dialogs, TimesUpShowsTheFailurePanelButLeavesTheResultOpen) {
    loadFixture("flow.json");
    GlobalScripts::CurrLevelIndex = 0;
    Prefs::SetInt("InventoryStoredToLoad", 1);
    at("PauseBtn").SetActive(true);
    dialogs().Dia_TimesUp();
    EXPECT_TRUE(on("failedPanel"));
    EXPECT_FALSE(on("PauseBtn"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Prefs::GetInt("InventoryStoredToLoad"), 0);
    EXPECT_EQ(Audio::history().size(), 0u);
    // This flag is what marks a result as given. The time-out leaves it false although it uses the
    // failure panel, so the success below is still accepted and pays its 100 coins.
    EXPECT_FALSE(dialogs().diaCalled);

    dialogs().Dia_Success();
    EXPECT_TRUE(on("successPanel"));
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
}

TEST_F(Dialogs, UnsetReferencesAreSkipped) {
    loadFixture("flow.json");
    GameDialogs_AR& d = dialogs();
    // These four references and the music source are taken away together, then every dialog call
    // is made in turn. Each has to do the rest of its work without them.
    d.mobileControls.reset();
    d.GameControls.reset();
    d.RewardText.reset();
    d.ratePanel.reset();
    GameObject::Destroy(at("Cam").GetComponent<AudioSource>());
    // One frame lets the destroyed AudioSource go before the dialogs look for it.
    Engine::frame(0.25f);

    d.ShowUI();
    EXPECT_TRUE(on("PauseBtn"));
    d.Dia_Paused();
    d.Dia_Resume();
    d.Btn_Resume();
    GlobalScripts::CurrLevelIndex = 0;
    // No prompt to answer: the success dialog opens in its place, so the win is not lost.
    d.Dia_Rate();
    EXPECT_TRUE(on("successPanel"));
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    // The success above already holds the result, so this call has only the music to stop, and
    // that source is gone.
    d.Dia_Failed();
    EXPECT_FALSE(on("failedPanel"));
    // An unset reference is reported in the log but does not count as an error.
    EXPECT_TRUE(Log::contains("GameDialogs_AR: RewardText is not set"));
    EXPECT_EQ(Log::errorCount(), 0u);
}

}  // namespace
}  // namespace rt::test
