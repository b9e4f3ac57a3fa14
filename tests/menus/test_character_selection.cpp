// Character selection: what entering stores, browsing (buttons and arrow keys), direct
// picks, the stat bars and purchases with the stored coins.
#include "fixtures.h"

#include <algorithm>

#include "menus/HorseSelection.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rt::test {

// The base constructor runs first and switches Prefs to memory, so the value set here stays within
// the test. A test that needs other progress overwrites it before entering the scene.
struct CharacterSelectionTest : MenusTest {
    CharacterSelectionTest() { Prefs::SetInt("Tank1", 4); }  // missions 1 to 3 won: every hero on offer
    // Looked up on each call instead of being stored, because several tests load the scene more
    // than once.
    HorseSelection& sel() { return component<HorseSelection>("CharacterSelection"); }
    // Which of the four models is shown, -1 for none or more than one.
    int shown() {
        // -1 means none so far and -2 more than one. With models 0 and 2 on, found goes from 0 to
        // -2 and stays there, since only -1 lets a later index in; both negatives come out as -1.
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (on("Turntable/Hero" + std::to_string(i))) found = found == -1 ? i : -2;
        return found < 0 ? -1 : found;
    }
    // Stored values must be set before this call: loading and the first frame are where the scene
    // reads them and corrects them.
    void enter() {
        load(5);
        frames(1);
    }
};

TEST_F(CharacterSelectionTest, EnteringStoresZeroAndKeepsPlayerselect1InRange) {
    // A missing value becomes 1, and values outside 1 to 4 are brought to the nearer end: 9
    // becomes 4 and -3 becomes 1, while 2 is kept.
    struct Case { bool stored; int value; int kept; };
    for (auto c : {Case{false, 0, 1}, Case{true, 9, 4}, Case{true, -3, 1}, Case{true, 2, 2}}) {
        SCOPED_TRACE(c.value);
        Prefs::SetInt("SelectedHorse", 3);
        if (c.stored) Prefs::SetInt("Playerselect1", c.value);
        else Prefs::DeleteKey("Playerselect1");
        enter();
        EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 0);
        EXPECT_EQ(shown(), 0);
        EXPECT_EQ(Prefs::FindInt("Playerselect1"), c.kept);
    }
}

TEST_F(CharacterSelectionTest, BrowsingWrapsBothWaysWithButtonsAndArrowKeys) {
    // Bit i stands for hero i, so heroes 0 and 3 are owned. An unowned hero is shown but not
    // stored in SelectedHorse, so hero 3 must be owned for the check after Previous to see 3.
    Prefs::SetInt("HeroesOwned", 0b1001);  // hero 3 bought
    enter();
    tap("UiCanvas/Previous");
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 3);
    tap("UiCanvas/Next");
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 0);

    // Drops the sounds of the two taps above, so that the count of 4 is two key presses with two
    // sounds each.
    Audio::clearHistory();
    pressKey(Key::Left);
    EXPECT_EQ(shown(), 3);
    pressKey(Key::Right);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 0);
    EXPECT_EQ(Audio::playCount("sfx/button"), 4u) << "two sounds per key";
}

TEST_F(CharacterSelectionTest, DirectPickLeavesTheBrowsePositionWhereItWas) {
    Prefs::SetInt("HeroesOwned", 0b111);
    enter();
    tap("UiCanvas/Pick2");
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 2);
    EXPECT_EQ(shown(), 2);
    // The pick changes the hero shown but not _currentID, which is what Previous and Next count
    // from. That is why Next then goes from 0 to 1 although hero 2 is on the stand.
    EXPECT_EQ(sel()._currentID, 0);
    EXPECT_TRUE(on("UiCanvas/TipsPanel"));
    EXPECT_FALSE(at("UiCanvas/PickPrompt").GetComponent<Text>()->enabled());
    // The whole call list is compared, so a second call to the host would fail here as well.
    EXPECT_EQ(Host::calls(), std::vector<std::string>{"ShowAD"});
    EXPECT_TRUE(Log::contains("player2"));

    tap("UiCanvas/Next");
    EXPECT_EQ(shown(), 1) << "_currentID + 1, not 3";
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 1);
}

TEST_F(CharacterSelectionTest, StatBarsFollowThePickedCharacter) {
    struct Case { int id; float a, b, c; };
    enter();
    // Each value is a share of 3 on top of one frame's step: at 60 frames a second, 2 gives 2/3 +
    // 1/60, about 0.683. Hero 0 comes last, so the bars also have to return from another hero's
    // values.
    for (auto c : {Case{1, 2, 2.5f, 1.5f}, Case{2, 2.5f, 2, 1.5f}, Case{3, 2.7f, 2.5f, 1.5f}, Case{0, 1.5f, 2, 2.5f}}) {
        SCOPED_TRACE(c.id);
        sel().Playerselection(c.id);
        const float step = Time::deltaTime();  // the bars add the last frame's step
        EXPECT_NEAR(sel().image1->fillAmount(), std::min(1.0f, step + c.a / 3), 1e-5f);
        EXPECT_NEAR(sel().image2->fillAmount(), std::min(1.0f, step + c.b / 3), 1e-5f);
        EXPECT_NEAR(sel().image3->fillAmount(), std::min(1.0f, step + c.c / 3), 1e-5f);
    }
}

TEST_F(CharacterSelectionTest, PurchasesSpendTheStoredCoins) {
    struct Case { int price; bool notice; int storedAfter; const char* label; };
    // With 500 coins stored, the prices cover too little, some left over and the exact amount; a
    // price equal to the balance must go through and leave 0.
    for (auto c : {Case{600, true, 500, "500"}, Case{400, false, 100, "100"}, Case{500, false, 0, "0"}}) {
        SCOPED_TRACE(c.price);
        Prefs::SetInt("coins", 500);
        // Not enter(), because the scene's own coins field has to be changed between the load and
        // the first frame, where the stored balance replaces it.
        load(5);
        sel().coins = 99999;  // a balance of the scene's own is never spent
        frames(1);
        sel().prices[1] = c.price;
        // The 400 case leaves hero 1 bought; without this the 500 case would find it owned and
        // offer no purchase.
        Prefs::DeleteKey("HeroesOwned");
        tap("UiCanvas/Pick1");
        EXPECT_TRUE(on("UiCanvas/Buy"));
        EXPECT_TRUE(on("UiCanvas/PriceTag"));
        EXPECT_FALSE(on("UiCanvas/Select")) << "an unowned hero is not taken on";
        tap("UiCanvas/Buy");
        EXPECT_EQ(on("UiCanvas/NotEnoughCoins"), c.notice);
        EXPECT_EQ(Prefs::GetInt("coins"), c.storedAfter);
        EXPECT_EQ(text("UiCanvas/CoinPill/Coins"), c.label);
        EXPECT_EQ(on("UiCanvas/Buy"), c.notice) << "a purchase hides the buy button";
        EXPECT_EQ(on("UiCanvas/Select"), !c.notice) << "a bought hero can be taken on";
        EXPECT_EQ(Prefs::GetInt("SelectedHorse"), c.notice ? 0 : 1);
        // About 114 frames, just short of the two seconds; the 12 or so that follow carry the time
        // past them.
        frames(int(1.9f / kFrame));
        EXPECT_EQ(on("UiCanvas/NotEnoughCoins"), c.notice);
        frames(int(0.2f / kFrame));
        EXPECT_FALSE(on("UiCanvas/NotEnoughCoins")) << "the notice goes after 2 s";
    }
}

TEST_F(CharacterSelectionTest, ABoughtHeroStaysBoughtAndIsNeverPaidForAgain) {
    Prefs::SetInt("coins", 1000);
    enter();
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(on("UiCanvas/Pick" + std::to_string(i) + "/Unlocked")) << i;
    EXPECT_TRUE(on("UiCanvas/Pick0/Unlocked")) << "hero 0 is owned from the start";
    tap("UiCanvas/Pick1");  // 400
    tap("UiCanvas/Buy");
    EXPECT_EQ(Prefs::GetInt("coins"), 600);
    // Called directly because a hidden button cannot be tapped; the guard against paying twice has
    // to be in Buy() itself.
    sel().Buy();  // again, with the button hidden
    EXPECT_EQ(Prefs::GetInt("coins"), 600);

    // Loads the scene afresh, so the ownership seen from here on can only come from Prefs.
    enter();  // a later visit
    frames(1);
    EXPECT_TRUE(on("UiCanvas/Pick1/Unlocked"));
    EXPECT_FALSE(on("UiCanvas/Pick2/Unlocked"));
    tap("UiCanvas/Pick1");
    EXPECT_FALSE(on("UiCanvas/Buy")) << "no BUY for an owned hero";
    EXPECT_FALSE(on("UiCanvas/PriceTag"));
    EXPECT_TRUE(on("UiCanvas/Select"));
    sel().Buy();
    EXPECT_EQ(Prefs::GetInt("coins"), 600);
    // The 600 coins left after the first purchase do not cover 900, so the balance stays and the
    // notice appears.
    tap("UiCanvas/Pick3");  // 900
    tap("UiCanvas/Buy");
    EXPECT_EQ(Prefs::GetInt("coins"), 600);
    EXPECT_TRUE(on("UiCanvas/NotEnoughCoins"));
    EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 1) << "the unowned hero on the stand is not stored";
    // Again past the hidden button: the method itself has to refuse an unowned hero.
    sel().ButtonNexLevel();
    EXPECT_FALSE(on("UiCanvas/SurePanel")) << "and cannot be taken on";
}

TEST_F(CharacterSelectionTest, BuyingTheFreeCharacterOrWithoutAPickDoesNothing) {
    Prefs::SetInt("coins", 500);
    enter();
    sel().Buy();  // nothing picked yet: character 0
    tap("UiCanvas/Pick0");
    // A price the 500 coins would cover, so if hero 0 were not exempt the balance would drop to
    // 400 and show it.
    sel().player_price = 100;
    sel().Buy();
    EXPECT_EQ(Prefs::GetInt("coins"), 500);
    EXPECT_FALSE(on("UiCanvas/NotEnoughCoins"));
    EXPECT_FALSE(on("UiCanvas/Buy"));
}

TEST_F(CharacterSelectionTest, PickOutsideTheListsIsLoggedAndChangesNothing) {
    enter();
    // Leaves prices for heroes 0 and 1 only. Id 2 then has a model but no price, while -1, 4 and
    // 100 are outside both lists, and all of them must be turned away before anything is stored or
    // shown.
    sel().prices.resize(2);  // characters 2 and 3 have no price in this scene
    for (int id : {-1, 2, 4, 100}) {
        SCOPED_TRACE(id);
        sel().Playerselection(id);
        EXPECT_EQ(Prefs::GetInt("SelectedHorse"), 0);
        EXPECT_EQ(shown(), 0);
        EXPECT_EQ(sel().current_player, 0);
    }
    // A refused pick must not be logged as an error.
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST_F(CharacterSelectionTest, ConfirmationLeadsToMissionSelection) {
    enter();
    tap("UiCanvas/Select");
    EXPECT_TRUE(on("UiCanvas/SurePanel"));
    tap("UiCanvas/SurePanel/Panel/Cancel");
    EXPECT_FALSE(on("UiCanvas/SurePanel"));
    // Gives a scene change a frame to take effect, so the check after it would notice one started
    // by Cancel.
    frames(1);
    EXPECT_EQ(activeScene(), "CharacterSelection");
    tap("UiCanvas/Select");
    tap("UiCanvas/SurePanel/Panel/Go");
    frames(1);
    EXPECT_EQ(activeScene(), "MissionSelection");
}

TEST_F(CharacterSelectionTest, HeroCardsOpenOneMoreForEachMissionWon) {
    struct Case { int tank1; int open; };  // "Tank1": missions won + 1
    // No stored value counts as no mission won and opens one card; 3 means two won and three
    // cards; 5 would open five but there are only four. The fixture stores 4, so the first case
    // has to delete the key.
    for (auto c : {Case{0, 1}, Case{3, 3}, Case{5, 4}}) {
        SCOPED_TRACE(c.tank1);
        if (c.tank1) Prefs::SetInt("Tank1", c.tank1);
        else Prefs::DeleteKey("Tank1");
        enter();
        frames(1);
        for (int i = 0; i < 4; ++i) {
            const std::string card = "UiCanvas/Pick" + std::to_string(i);
            EXPECT_EQ(component<Button>(card).interactable, i < c.open) << card;
            EXPECT_EQ(on(card + "/Lock"), i >= c.open) << card;
        }
    }
}

}  // namespace rt::test
