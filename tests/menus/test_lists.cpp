// The two other unlock lists: PlayerUnlockSelection (by "Tank1", up to 7) and the arena
// level list LevelSelection (by "LevelOpen", up to 3) in mission selection.
#include "fixtures.h"

#include "gameplay/GlobalScripts.h"
#include "menus/DuelArena.h"
#include "menus/LevelSelection.h"
#include "menus/PlayerUnlockSelection.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"

namespace rt::test {

// The stored count is held to 1 to 7 and written back: a missing key opens one entry and is stored
// as 1, while 12 opens seven and is stored as 7.
TEST_F(MenusTest, UnlockListOpensAsManyEntriesAsTheStoredMissionCount) {
    struct Case { bool stored; int value; int open; };
    for (auto c : {Case{false, 0, 1}, Case{true, 5, 5}, Case{true, 12, 7}, Case{true, 9, 7}}) {
        SCOPED_TRACE(c.value);
        if (c.stored) Prefs::SetInt("Tank1", c.value);
        else Prefs::DeleteKey("Tank1");
        loadFixture("unlock_list.json");
        frames(1);
        EXPECT_EQ(Prefs::FindInt("Tank1"), c.open);
        // The loop runs one past the cap of 7, so entry 8 has to stay locked in each case, even
        // with 12 stored.
        for (int k = 1; k <= 8; ++k) {
            const std::string e = "Canvas/E" + std::to_string(k);
            EXPECT_EQ(component<Button>(e).interactable, k <= c.open) << e;
            EXPECT_EQ(on(e + "/Lock"), k > c.open) << e;
        }
    }
}

TEST_F(MenusTest, UnlockListNextButtonFollowsTheMarkerOfTheCurrentEntry) {
    struct Case { int current; bool next; };
    for (auto c : {Case{0, true}, Case{1, false}, Case{5, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.current);
        loadFixture("unlock_list.json");
        // Set before the first frame, so that frame already works with it. Index 0 shows the
        // button, 1 and 5 hide it, and -1, which is no entry at all, must hide it too.
        component<PlayerUnlockSelection>("List")._currentID = c.current;
        frames(1);
        EXPECT_EQ(on("Canvas/NextBtn"), c.next);
    }
}

struct ArenaTest : MenusTest {
    void open() {
        // Build index 6 is the mission selection scene. It gets one frame to start before the
        // panel is switched on, and the panel gets one of its own before a test looks at its
        // entries.
        load(6);
        frames(1);
        at("UiCanvas/ArenaPanel").SetActive(true);  // the ARENA button's binding
        frames(1);
    }
    LevelSelection& list() { return component<LevelSelection>("UiCanvas/ArenaPanel"); }
};

TEST_F(ArenaTest, OpensEntriesByTheStoredLevelCount) {
    struct Case { bool stored; int value; int open; };
    for (auto c : {Case{false, 0, 1}, Case{true, 2, 2}, Case{true, 6, 3}}) {
        SCOPED_TRACE(c.value);
        if (c.stored) Prefs::SetInt("LevelOpen", c.value);
        else Prefs::DeleteKey("LevelOpen");
        // Log lines outlive a scene load, so without this a line from an earlier case could
        // satisfy the checks below.
        Log::clear();
        open();
        EXPECT_EQ(Prefs::FindInt("LevelOpen"), c.open);
        // The count is logged as it was read, before the cap: the last case logs 6 although only
        // three entries open, and a missing key logs 0.
        EXPECT_TRUE(Log::contains("Levlssss" + std::to_string(c.value)));
        EXPECT_TRUE(Log::contains(std::to_string(c.open)));
        for (int k = 1; k <= 3; ++k) {
            const std::string e = "UiCanvas/ArenaPanel/List/Duel" + std::to_string(k);
            EXPECT_EQ(component<Button>(e).interactable, k <= c.open) << e;
            EXPECT_EQ(on(e + "/Lock"), k > c.open) << e;
        }
    }
}

TEST_F(ArenaTest, EntryLoadsTheSceneItNamesAndRefusesAnUnknownOne) {
    open();
    list().ChangeScene("Duel9");  // not in the build list
    EXPECT_TRUE(Log::contains("LevelSelection: no scene 'Duel9' in the build list; staying on the list"));
    EXPECT_FALSE(on("UiCanvas/ArenaPanel/Loading"));
    EXPECT_TRUE(on("UiCanvas/ArenaPanel/List"));
    // A refused name must leave no load pending either, which only shows once a frame has passed.
    frames(1);
    EXPECT_EQ(activeScene(), "MissionSelection");

    list().ChangeScene("Scene 6");
    // The panel swaps its parts within the call itself; the scene changes with the next frame.
    EXPECT_TRUE(on("UiCanvas/ArenaPanel/Loading"));
    for (auto* p : {"UiCanvas/ArenaPanel/Backdrop", "UiCanvas/ArenaPanel/List", "UiCanvas/ArenaPanel/Buttons"})
        EXPECT_FALSE(on(p)) << p;
    EXPECT_EQ(LevelSelection::levelLoaded, "Scene 6");
    frames(1);
    EXPECT_EQ(activeScene(), "Scene 6");
}

// Each one-on-one entry opens its arena scene, which goes on to the chained duel (mission 2) of
// the gameplay scene.
TEST_F(ArenaTest, DuelEntriesLeadToTheChainedDuel) {
    for (const char* duel : {"Duel1", "Duel2", "Duel3"}) {
        SCOPED_TRACE(duel);
        Prefs::SetInt("LevelOpen", 3);
        // Any value but 1 would do here: the 1 expected at the end must then have been written by
        // the arena scene. Indices count from zero, so 1 is mission 2.
        GlobalScripts::CurrLevelIndex = 4;
        open();
        tap(std::string("UiCanvas/ArenaPanel/List/") + duel);
        EXPECT_TRUE(on("UiCanvas/ArenaPanel/Loading"));
        EXPECT_EQ(LevelSelection::levelLoaded, duel);
        frames(1);
        EXPECT_EQ(activeScene(), duel);
        frames(2);
        EXPECT_EQ(activeScene(), "Scene 6");
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, 1);
    }
}

TEST_F(ArenaTest, ADuelEntryWithoutItsGameplaySceneGoesBackToTheList) {
    open();
    auto* arena = GameObject::Create("Arena")->AddComponent<DuelArena>();
    arena->scene = "Nowhere";
    GlobalScripts::CurrLevelIndex = 4;
    frames(2);
    EXPECT_TRUE(Log::contains("DuelArena: no scene 'Nowhere' in the build list; back to 'MissionSelection'"));
    // The index still holds 4, so a failed lookup must not leave a mission chosen.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);
    EXPECT_EQ(activeScene(), "MissionSelection");
}

}  // namespace rt::test
