// "Scene 6" as the game loads it: its bindings, a win paid and unlocked, the rate route,
// the periodic advertisement, pause and music, results after results, the confirmations,
// quitting, and all of it again with a failing host.
#include "fixtures.h"
#include "gameplay/GameDialogs_AR.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"

namespace rt::test {
namespace {

using Scene6 = GameplayTest;

GameManager& manager() { return *GameManager::instance.get(); }
AudioSource& music() { return *GameObject::FindAny("Camera2")->GetComponent<AudioSource>(); }

// The controls that appear when play starts and are hidden by a pause or a result; the tests check
// them as a group.
const char* kPlayControls[] = {"UiCanvas/mobileControls", "UiCanvas/PauseBtn", "UiCanvas/GameControls"};

// A mission index chosen in mission selection, then the scene loaded and play started.
void play(GameplayTest& t, int32_t index) {
    GlobalScripts::CurrLevelIndex = index;
    ASSERT_NE(t.loadScene6(), nullptr);
    tap("UiCanvas/PlayButton");
}

TEST_F(Scene6, LoadsWithEveryBindingResolvedAndSetsUp) {
    Scene* s = loadScene6();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->buildIndex, 1);
    EXPECT_EQ(Log::errorCount(), 0u);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    ASSERT_NE(GameDialogs_AR::instance.get(), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), &at("Camera2"));
    for (const char* off : {"Camera1", "P1", "p2", "Player/Player_Hammer", "UiCanvas/timerPanel", "UiCanvas/successPanel",
                            "UiCanvas/failedPanel", "UiCanvas/pausedPanel", "UiCanvas/ratePanel", "UiCanvas/mobileControls",
                            "UiCanvas/PauseBtn", "UiCanvas/GameControls"})
        EXPECT_FALSE(on(off)) << off;
    for (const char* on_ : {"Camera2", "Map", "Player", "UiCanvas/PlayButton", "UiCanvas/Controls", "obj1"}) EXPECT_TRUE(on(on_)) << on_;
    // Every button the scene binds reaches a handler (the loader refuses unknown ones).
    for (Button* b : at("UiCanvas").GetComponentsInChildren<Button>(true))
        for (const Binding& k : b->onClick.bindings)
            EXPECT_TRUE(k.object.get() && (!k.type || k.handler)) << b->gameObject().path();
    EXPECT_EQ(Log::count("AD"), 1u);
    EXPECT_EQ(hostCalls("ShowAD"), 1);

    tap("UiCanvas/PlayButton");
    for (const char* c : kPlayControls) EXPECT_TRUE(on(c)) << c;
    EXPECT_FALSE(on("UiCanvas/PlayButton"));
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(Audio::playCount("music/level"), 1u);
}

TEST_F(Scene6, WinningThroughOnSuccessAfterPaysAndUnlocksASecondLater) {
    struct Case { int32_t index; std::optional<int32_t> coinsBefore; std::optional<int32_t> coins; const char* reward; };
    for (bool failing : {false, true})
        for (auto c : {Case{0, std::nullopt, 100, "100"}, Case{0, 500, 600, "100"}, Case{10, std::nullopt, std::nullopt, "0"},
                       Case{10, 700, 700, "0"}}) {
            SCOPED_TRACE(testing::Message() << "index " << c.index << (failing ? ", host failing" : ""));
            Engine::reset();
            Prefs::useMemory();
            Host::reset();
            Audio::reset();
            Host::setFailing(failing);
            if (c.coinsBefore) Prefs::SetInt("coins", *c.coinsBefore);
            Prefs::SetInt("Tank1", 1);  // what mission selection leaves on a first run
            play(*this, c.index);

            manager().OnSuccessAfter();
            EXPECT_FALSE(on("UiCanvas/Controls"));
            run(0.75f);
            EXPECT_FALSE(on("UiCanvas/successPanel"));
            EXPECT_EQ(hostCalls("ShowAD"), 1);
            run(0.25f);
            EXPECT_TRUE(on("UiCanvas/successPanel"));
            EXPECT_EQ(Prefs::FindInt("coins"), c.coins);
            EXPECT_EQ(text("UiCanvas/successPanel/Card/RewardText"), c.reward);
            EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.index + 1);
            EXPECT_EQ(Prefs::GetInt("Tank1"), c.index + 2);
            EXPECT_EQ(Prefs::GetInt("LevelOpen"), 1);
            EXPECT_EQ(Time::timeScale(), 0.0f);
            for (const char* pc : kPlayControls) EXPECT_FALSE(on(pc)) << pc;
            EXPECT_EQ(hostCalls("ShowAD"), 2);
            EXPECT_EQ(Audio::playCount("sfx/success"), 1u);
        }
}

TEST_F(Scene6, RatePromptIsOfferedTwiceForMissions3And6AndLaterCounts) {
    for (int32_t index : {2, 5}) {
        SCOPED_TRACE(index);
        Engine::reset();
        Prefs::useMemory();
        Log::clear();
        for (int win = 1; win <= 3; ++win) {
            SCOPED_TRACE(win);
            play(*this, index);
            int ads = hostCalls("ShowAD");
            manager().OnSuccessAfter();
            EXPECT_EQ(Log::count("rateShow"), index == 2 ? size_t(std::min(win, 2)) : 0u);
            run(0.75f);
            EXPECT_FALSE(on("UiCanvas/ratePanel"));
            run(0.25f);
            if (win < 3) {
                EXPECT_TRUE(on("UiCanvas/ratePanel"));
                EXPECT_FALSE(on("UiCanvas/successPanel"));
                EXPECT_EQ(Time::timeScale(), 0.0f);
                EXPECT_FALSE(on("UiCanvas/PauseBtn"));
                tap("UiCanvas/ratePanel/Card/Later");
                EXPECT_EQ(Prefs::GetInt("RateSeen"), win);
                EXPECT_EQ(hostCalls("ShowAD"), ads);  // the rate route asks for no advertisement
            } else {
                EXPECT_EQ(Prefs::GetInt("RateSeen"), 2);
                EXPECT_EQ(hostCalls("ShowAD"), ads + 1);
            }
            EXPECT_FALSE(on("UiCanvas/ratePanel"));
            EXPECT_TRUE(on("UiCanvas/successPanel"));
            EXPECT_EQ(Prefs::GetInt("coins"), win * (100 + 150 * index));
            EXPECT_EQ(GlobalScripts::CurrLevelIndex, index + 1);
        }
    }
}

// "Rated" ends the offers at once, even though "RateSeen" has not reached its limit of 2.
TEST_F(Scene6, RatingNowEndsThePromptForGood) {
    play(*this, 2);
    manager().OnSuccessAfter();
    run(1);
    // The tap stores the answer, opens the store page and then goes on to the success dialog, so
    // rating does not cost the player the reward.
    tap("UiCanvas/ratePanel/Card/RateNow");
    EXPECT_EQ(Prefs::GetInt("Rated"), 1);
    EXPECT_EQ(Host::openedUrls(), std::vector<std::string>{"market://details?id=com.riottitan.game"});
    EXPECT_TRUE(on("UiCanvas/successPanel"));
    EXPECT_EQ(Prefs::GetInt("coins"), 400);

    for (int32_t index : {2, 5}) {
        play(*this, index);
        manager().OnSuccessAfter();
        run(1);
        EXPECT_FALSE(on("UiCanvas/ratePanel")) << index;
        EXPECT_TRUE(on("UiCanvas/successPanel")) << index;
    }
    // The one line comes from the first win; neither later win chose the prompt route.
    EXPECT_EQ(Log::count("rateShow"), 1u);
}

TEST_F(Scene6, WinsThroughOnSuccessNeverOfferThePrompt) {
    play(*this, 2);
    // OnSuccess opens the dialog within the call, with no delay. Index 2 is used because
    // OnSuccessAfter would offer the prompt there.
    manager().OnSuccess();
    EXPECT_TRUE(on("UiCanvas/successPanel"));
    run(2);
    EXPECT_FALSE(on("UiCanvas/ratePanel"));
    EXPECT_EQ(Log::count("rateShow"), 0u);
    EXPECT_TRUE(on("UiCanvas/Controls"));  // a direct success leaves the manager's controls alone
}

TEST_F(Scene6, ThirtySecondsOfPlayRaiseTheAdvertisementPanel) {
    play(*this, 0);
    // Mission 1 opens with a cut-scene partly in slow motion: play time is game time.
    while (manager().timer < 29.75f) run(0.25f);
    EXPECT_FALSE(on("UiCanvas/timerPanel"));
    run(0.25f);
    EXPECT_TRUE(on("UiCanvas/timerPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_EQ(Log::count("AD"), 2u);
    EXPECT_EQ(hostCalls("ShowAD"), 2);
    tap("UiCanvas/timerPanel/Card/Continue");
    EXPECT_FALSE(on("UiCanvas/timerPanel"));
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Paused time does not count.
    run(10);
    manager().OnTapPause();
    run(100);
    manager().OnTapResume();
    run(19.75f);
    EXPECT_FALSE(on("UiCanvas/timerPanel"));
    run(0.25f);
    EXPECT_TRUE(on("UiCanvas/timerPanel"));
}

TEST_F(Scene6, PauseStopsTheMusicAndOnlyTheMusicResumeRestartsIt) {
    play(*this, 0);
    ASSERT_TRUE(music().isPlaying());
    size_t clicks = Audio::playCount("sfx/button");
    tap("UiCanvas/PauseBtn");
    EXPECT_TRUE(on("UiCanvas/pausedPanel"));
    EXPECT_FALSE(on("UiCanvas/Controls"));
    for (const char* c : kPlayControls) EXPECT_FALSE(on(c)) << c;
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(Audio::playCount("sfx/button"), clicks + 1);
    EXPECT_EQ(hostCalls("ShowAD"), 2);
    // Asked for before the scene's first frame, the pause holds through its start.
    const double pausedAt = Time::time();
    Engine::runFrames(30, 1.0f / 60);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::time(), pausedAt);
    EXPECT_TRUE(on("UiCanvas/pausedPanel"));

    manager().OnTapResume();
    EXPECT_FALSE(on("UiCanvas/pausedPanel"));
    for (const char* c : kPlayControls) EXPECT_TRUE(on(c)) << c;
    EXPECT_FALSE(on("UiCanvas/Controls"));  // the manager's own controls stay hidden
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(Audio::playCount("music/level"), 1u);

    dialogs().Btn_Resume();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(Audio::playCount("music/level"), 2u);

    // The pause panel's own Resume button brings the music back with play.
    tap("UiCanvas/PauseBtn");
    tap("UiCanvas/pausedPanel/Card/Resume");
    EXPECT_FALSE(on("UiCanvas/pausedPanel"));
    EXPECT_TRUE(on("UiCanvas/PauseBtn"));
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Once play runs, game time stands still under the pause panel.
    Engine::runFrames(2, 1.0f / 60);
    tap("UiCanvas/PauseBtn");
    const double paused = Time::time();
    Engine::runFrames(600, 1.0f / 60);
    EXPECT_EQ(Time::time(), paused);
}

TEST_F(Scene6, TheFirstResultHoldsTheScreen) {
    // A failure after a success stops the music and nothing else, even when the success
    // came before the scene's first frame.
    play(*this, 0);
    manager().OnSuccess();
    Engine::frame(0.25f);
    manager().OnFail();
    EXPECT_TRUE(on("UiCanvas/successPanel"));
    EXPECT_FALSE(on("UiCanvas/failedPanel"));
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(hostCalls("ShowAD"), 3);

    // A success after a failure writes only "InventoryStoredToLoad".
    Prefs::useMemory();
    play(*this, 0);
    manager().OnFail();
    EXPECT_TRUE(on("UiCanvas/failedPanel"));
    Prefs::SetInt("InventoryStoredToLoad", 1);
    manager().OnSuccess();
    EXPECT_EQ(Prefs::all(), (std::vector<PrefEntry>{{"InventoryStoredToLoad", PrefValue{int32_t(0)}}}));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_FALSE(on("UiCanvas/successPanel"));

    // A failure scheduled before a win cannot open its panel.
    play(*this, 0);
    manager().OnFailAfter(2);
    run(1);
    manager().OnSuccess();
    run(5);  // time stands still under the success panel
    EXPECT_TRUE(manager().IsInvoking("OnFail"));
    Time::setTimeScale(1);
    run(1);
    EXPECT_FALSE(manager().IsInvoking("OnFail"));
    EXPECT_TRUE(on("UiCanvas/successPanel"));
    EXPECT_FALSE(on("UiCanvas/failedPanel"));

    // The time-out panel does not block a later result.
    play(*this, 3);
    dialogs().Dia_TimesUp();
    EXPECT_TRUE(on("UiCanvas/failedPanel"));
    manager().OnSuccess();
    EXPECT_TRUE(on("UiCanvas/successPanel"));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);
}

// The old manager is gone and a new one has set the scene up again.
void expectReloaded(GameplayTest& t, GameManager* old) {
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Scene 6");
    ASSERT_NE(GameManager::instance.get(), nullptr);
    EXPECT_NE(GameManager::instance.get(), old);
    EXPECT_TRUE(on("UiCanvas/PlayButton"));
    EXPECT_FALSE(on("UiCanvas/successPanel"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Scene6, RestartAndNextReloadTheSceneKeepingTheMissionIndex) {
    // After winning mission 5 the index names mission 6: restart plays it, next wraps to mission 1;
    // after mission 1, next plays mission 2.
    struct Case { const char* button; const char* panel; int32_t won; int32_t index; };
    for (auto c : {Case{"Restart", "SureRestartPanel", 4, 5}, Case{"Next", "nextPanel", 4, 0}, Case{"Next", "nextPanel", 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.button << " after mission " << c.won + 1);
        Engine::reset();
        Prefs::useMemory();
        Log::clear();
        play(*this, c.won);
        manager().OnSuccess();
        ASSERT_EQ(GlobalScripts::CurrLevelIndex, c.won + 1);
        std::string panel = std::string("UiCanvas/") + c.panel;

        tap(std::string("UiCanvas/successPanel/Card/") + c.button);
        EXPECT_TRUE(on(panel));
        EXPECT_EQ(Log::count("AD"), 2u);
        tap(panel + "/Card/No");
        EXPECT_FALSE(on(panel));
        EXPECT_TRUE(on("UiCanvas/successPanel"));

        tap(std::string("UiCanvas/successPanel/Card/") + c.button);
        Prefs::SetInt("InventoryStoredToLoad", 1);
        GameManager* old = &manager();
        tap(panel + "/Card/Yes");
        EXPECT_EQ(Time::timeScale(), 1.0f);
        run(0.5f);  // the reload is switched in at the latest one frame after it was prepared
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.index);
        expectReloaded(*this, old);
        if (std::string(c.button) == "Restart") { EXPECT_EQ(Prefs::GetInt("InventoryStoredToLoad"), 0); }
    }
}

// From the failure panel and from the pause panel alike.
TEST_F(Scene6, MainMenuConfirmationLoadsTheStartUpScene) {
    for (bool fromPause : {false, true}) {
        SCOPED_TRACE(fromPause ? "from the pause panel" : "from the failure panel");
        Engine::reset();
        play(*this, 1);
        if (fromPause) tap("UiCanvas/PauseBtn");
        else manager().OnFail();
        tap(fromPause ? "UiCanvas/pausedPanel/Card/Menu" : "UiCanvas/failedPanel/Card/Menu");
        EXPECT_TRUE(on("UiCanvas/SureNemuPanel"));
        tap("UiCanvas/SureNemuPanel/Card/Yes");
        Engine::frame(0.25f);
        EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 0);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(GameManager::instance.get(), nullptr);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
    }
}

TEST_F(Scene6, QuittingFromPlayLeavesTheInventoryFlagSet) {
    play(*this, 0);
    manager().OnSuccess();
    // The win has cleared the flag, so the 1 found after quitting can only have been written by
    // the quit.
    ASSERT_EQ(Prefs::GetInt("InventoryStoredToLoad"), 0);
    Engine::quit();
    EXPECT_EQ(Prefs::GetInt("InventoryStoredToLoad"), 1);
}

// One session that passes every point where the scene asks for an advertisement.
TEST_F(Scene6, AdvertisementsAreAskedAtEachPointAndAFailingHostStopsNothing) {
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "host failing" : "host working");
        Engine::reset();
        Prefs::useMemory();
        Host::reset();
        Host::setFailing(failing);
        play(*this, 0);                                  // set-up: 1
        while (!on("UiCanvas/timerPanel") && Time::time() < 60) run(0.25f);  // periodic: 2 (30 s of game time)
        ASSERT_TRUE(on("UiCanvas/timerPanel"));
        tap("UiCanvas/timerPanel/Card/Continue");
        tap("UiCanvas/PauseBtn");                        // pause: 3
        ASSERT_TRUE(on("UiCanvas/pausedPanel"));
        tap("UiCanvas/pausedPanel/Card/Restart");        // restart request: 4
        tap("UiCanvas/SureRestartPanel/Card/No");
        tap("UiCanvas/pausedPanel/Card/Menu");           // menu request: 5
        tap("UiCanvas/SureNemuPanel/Card/No");
        tap("UiCanvas/pausedPanel/Card/Resume");
        manager().OnFail();                              // failure: 6
        ASSERT_TRUE(on("UiCanvas/failedPanel"));
        manager().OnSuccess();                           // success (after the failure): 7
        manager().OnTapNext();                           // next request: 8
        ASSERT_TRUE(on("UiCanvas/nextPanel"));
        tap("UiCanvas/nextPanel/Card/Yes");
        run(0.25f);
        EXPECT_EQ(hostCalls("ShowAD"), 9);                   // and set-up of the reloaded scene
        EXPECT_EQ(Host::calls().size(), 9u);
        EXPECT_EQ(Log::count("host: ShowAD failed"), failing ? 9u : 0u);
        EXPECT_TRUE(on("UiCanvas/PlayButton"));
        EXPECT_EQ(Log::errorCount(), 0u);
    }
}

}  // namespace
}  // namespace rt::test
