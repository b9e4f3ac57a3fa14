// Mission selection: unlocking by the stored "Tank1", mission 1's confirmation, the timed
// loads of missions 2 to 7 behind the loading bar, and the back button while it runs.
#include "fixtures.h"

#include "gameplay/GlobalScripts.h"
#include "menus/MissionOneSelection.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace rt::test {

struct MissionSelectionTest : MenusTest {
    // Looked up on each call, since every load replaces the scene's objects and a kept reference
    // would dangle.
    MissionOneSelection& sel() { return component<MissionOneSelection>("MissionSelection"); }
    std::string card(int k) { return "UiCanvas/Mission" + std::to_string(k); }
};

// The count is held to 1 to 5 although there are seven cards, so missions 6 and 7 stay locked here
// whatever is stored: 7 becomes 5, -2 becomes 1, and the result is written back.
TEST_F(MissionSelectionTest, StoredMissionCountUnlocksTheFirstButtons) {
    struct Case { bool stored; int value; int open; };
    for (auto c : {Case{false, 0, 1}, Case{true, 3, 3}, Case{true, 7, 5}, Case{true, -2, 1}, Case{true, 5, 5}}) {
        SCOPED_TRACE(c.value);
        if (c.stored) Prefs::SetInt("Tank1", c.value);
        else Prefs::DeleteKey("Tank1");
        Log::clear();
        load(6);
        frames(1);
        // The log shows the value as read, before it is limited, so the third case logs 7 while
        // the store ends with 5.
        EXPECT_TRUE(Log::contains("Open Tanks1 Level: " + std::to_string(c.value)));
        EXPECT_EQ(Prefs::FindInt("Tank1"), c.open);
        for (int k = 1; k <= 7; ++k) {
            SCOPED_TRACE(k);
            const bool open = k <= c.open;
            EXPECT_EQ(component<Button>(card(k)).interactable, open);
            EXPECT_EQ(on(card(k) + "/Lock"), !open);
        }
        EXPECT_FALSE(component<Button>(card(6)).tap()) << "a locked mission cannot be started";
    }
}

TEST_F(MissionSelectionTest, MissionOneWaitsForItsConfirmation) {
    load(6);
    frames(1);
    tap(card(1));
    EXPECT_TRUE(on("UiCanvas/SureSelectPanel"));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);
    EXPECT_EQ(Host::calls(), std::vector<std::string>{"ShowAD"});
    // Thirty idle frames show that the panel has no timer of its own: without Start, mission 1
    // does not load.
    frames(30);
    EXPECT_EQ(activeScene(), "MissionSelection");
    tap("UiCanvas/SureSelectPanel/Panel/Start");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_TRUE(on("UiCanvas/Loading"));
    frames(1);
    EXPECT_EQ(activeScene(), "Scene 6");
}

TEST_F(MissionSelectionTest, OtherMissionsLoadAfterTheirWaitBehindTheBar) {
    struct Case { const char* handler; int index; float loadsAfter; };
    for (auto c : {Case{"OnBtnLevel2", 1, 10}, Case{"OnBtnLevel4", 3, 10}, Case{"OnBtnLevel6", 5, 10}, Case{"OnBtnLevel7", 6, 5}}) {
        SCOPED_TRACE(c.handler);
        Prefs::SetInt("Tank1", 5);
        load(6);
        frames(1);
        // The handler is called directly because the buttons of missions 6 and 7 stay locked at
        // the cap of 5, and a tap on them would do nothing.
        ASSERT_EQ(callHandler(sel(), c.handler, Value::array(), nullptr), "");
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.index);
        EXPECT_TRUE(on("UiCanvas/Loading"));
        bool passedHalf = false;
        float seconds = 0;
        // The 15 s limit ends the loop if the load never comes; the scene check below then fails
        // instead of the test hanging.
        while (activeScene() == "MissionSelection" && seconds < 15) {
            frames(1);
            seconds += kFrame;
            // The scene is checked again because this frame may have loaded the next one, and the
            // label goes with the old scene. At a tenth of the bar per second 51% comes at 5.1 s;
            // mission 7 has loaded by then, so its case skips this check.
            if (!passedHalf && activeScene() == "MissionSelection" && text("UiCanvas/Loading/Percent") == "51%") {
                passedHalf = true;
                EXPECT_NEAR(seconds, 5.1f, 0.1f) << "the label passes 50% after about 5 s";
            }
        }
        EXPECT_EQ(activeScene(), "Scene 6");
        EXPECT_NEAR(seconds, c.loadsAfter, 0.05f);
    }
}

TEST_F(MissionSelectionTest, BarSetFullInTheSceneLoadsInTheFirstFrame) {
    load(6);
    // No mission is picked here: a full bar alone is enough to trigger the load.
    component<Slider>("UiCanvas/Loading/Bar").setValue(1);
    frames(1);
    EXPECT_EQ(activeScene(), "Scene 6");
}

TEST_F(MissionSelectionTest, BackStillWorksWhileTheBarRuns) {
    Prefs::SetInt("Tank1", 3);
    load(6);
    frames(1);
    tap(card(3));
    frames(60);
    size_t barLines = 0;
    for (auto& l : Log::since(0)) barLines += l.text.rfind("loadingslider = ", 0) == 0;
    EXPECT_EQ(barLines, 60u) << "the bar logs its value each frame it runs";
    tap("UiCanvas/Back");
    frames(1);
    EXPECT_EQ(activeScene(), "CharacterSelection");
    // 12 s is longer than the 10 s wait, so a load that had survived the scene change would have
    // fired by now.
    frames(int(12 / kFrame));
    EXPECT_EQ(activeScene(), "CharacterSelection") << "the pending load went with its scene";
}

}  // namespace rt::test
