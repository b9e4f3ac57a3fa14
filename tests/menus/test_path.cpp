// The player's path through the menus, driven by the scenes' own buttons: start-up, main
// menu, character selection, mission selection, the gameplay scene; and the way back.
#include "fixtures.h"

#include "gameplay/GlobalScripts.h"
#include "gameplay/PlayerChange.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"

namespace rt::test {

TEST_F(MenusTest, FromStartUpToTheGameplaySceneWithTheChosenHero) {
    Prefs::SetInt("coins", 500);
    Prefs::SetInt("Tank1", 2);  // mission 1 won: hero 1 on offer
    load(0);
    EXPECT_NEAR(secondsUntilScene("MainMenu"), 3.0f, 0.05f);

    tap("UiCanvas/MenuColumn/PlayGroup/Play");
    // Play stores 1, so the 0 read after the next scene's first frames must have been written by
    // character selection.
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 1);
    frames(1);
    ASSERT_EQ(activeScene(), "CharacterSelection");
    // The frame before this one brought the scene in; this one lets its scripts run, and only then
    // is their work visible. The same pair of frames follows the later scene changes.
    frames(1);
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 0) << "entering the screen stores 0";
    EXPECT_TRUE(on("Turntable/Hero0"));
    EXPECT_FALSE(on("Turntable/Hero1"));

    tap("UiCanvas/Next");  // browse to character 1, not owned yet
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 0) << "an unowned hero is never stored";
    EXPECT_FALSE(on("UiCanvas/Select")) << "and cannot be taken on";
    frames(1);
    EXPECT_TRUE(on("UiCanvas/Locked"));
    tap("UiCanvas/Pick1");
    tap("UiCanvas/Buy");
    // 500 coins less the price of 400. The purchase also stores hero 1 as the selected one, before
    // Select is tapped.
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 1);
    tap("UiCanvas/Select");
    EXPECT_TRUE(on("UiCanvas/SurePanel"));
    tap("UiCanvas/SurePanel/Panel/Go");
    frames(1);
    ASSERT_EQ(activeScene(), "MissionSelection");
    frames(1);
    // Mission selection writes its count back on opening; 2 is within its limits and stays as it
    // was.
    EXPECT_EQ(Prefs::GetInt("Tank1"), 2);

    tap("UiCanvas/Mission1");
    EXPECT_TRUE(on("UiCanvas/SureSelectPanel"));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4) << "unchanged until confirmed";
    tap("UiCanvas/SureSelectPanel/Panel/Start");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    frames(1);
    ASSERT_EQ(activeScene(), "Scene 6") << "loads at once";
    frames(1);
    EXPECT_TRUE(on("Player/Hero1"));
    EXPECT_FALSE(on("Player/Hero0"));
    EXPECT_EQ(component<Animator>("Player").avatar, "rig1");

    // The whole list is compared in order, so an additional, missing or swapped host call anywhere
    // along the path fails here.
    const std::vector<std::string> calls{"Qudao", "ChaPing", "ShowAD", "ShowAD", "ShowAD"};
    EXPECT_EQ(Host::calls(), calls);
}

TEST_F(MenusTest, BackAndContinueLoadTheNeighbouringBuildIndex) {
    struct Case { int from; const char* button; const char* to; };
    // The buttons step by one in the build list: 5 goes back to 4, 6 back to 5, and 4 on to 5.
    for (auto c : {Case{5, "UiCanvas/Back", "MainMenu"}, Case{6, "UiCanvas/Back", "CharacterSelection"},
                   Case{4, "UiCanvas/MenuColumn/PlayGroup/Continue", "CharacterSelection"}}) {
        SCOPED_TRACE(c.button);
        load(c.from);
        frames(1);
        tap(c.button);
        frames(1);
        EXPECT_EQ(activeScene(), c.to);
    }
}

// The first pass takes 3 s and later ones 1 s, so start-up has to remember across scene loads that
// it has already run.
TEST_F(MenusTest, StartUpEnteredAgainOpensTheMainMenuAfterOneSecond) {
    load(0);
    EXPECT_NEAR(secondsUntilScene("MainMenu"), 3.0f, 0.05f);
    // The way back from a mission: a result dialog may have stopped time.
    struct Case { float timeScale; };
    // With a time scale of 0 the wait must still end after 1 s, so it cannot depend on scaled
    // time.
    for (auto c : {Case{1}, Case{0}}) {
        SCOPED_TRACE(c.timeScale);
        Time::setTimeScale(c.timeScale);
        load(0);
        EXPECT_NEAR(secondsUntilScene("MainMenu"), 1.0f, 0.05f);
    }
}

TEST_F(MenusTest, OnlyAnOwnedHeroWithAModelIsPlayedElseTheFirst) {
    struct Case { int stored; int owned; const char* shown; const char* avatar; int storedAfter; };
    // The owned value is a bit mask, bit n for hero n. 0b101 holds hero 2, 0b011 does not, so the
    // choice falls back to 0. With -1 every bit is set, so 9 is turned down for want of a model
    // and -1 as no valid index.
    for (auto c : {Case{2, 0b101, "Player/Hero2", "rig2", 2}, Case{2, 0b011, "Player/Hero0", "rig0", 0},
                   Case{9, -1, "Player/Hero0", "rig0", 0}, Case{-1, -1, "Player/Hero0", "rig0", 0}}) {
        SCOPED_TRACE(c.stored);
        Prefs::SetInt("SelectedHorse", c.stored);
        Prefs::SetInt("HeroesOwned", c.owned);
        loadFixture("hero.json");
        frames(1);
        EXPECT_TRUE(on(c.shown));
        EXPECT_EQ(component<Animator>("Player").avatar, c.avatar);
        // Each case loads the scene anew, so the shared instance must point to the new player and
        // not to the one before.
        EXPECT_EQ(PlayerChange::instance_playerchange.get(), &component<PlayerChange>("Player"));
        EXPECT_EQ(Prefs::GetInt("SelectedHorse"), c.storedAfter) << "the large form's way back reads it";
    }
}

}  // namespace rt::test
