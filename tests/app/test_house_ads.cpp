// The ad layer and the rewards a player meets, driven from fresh data folders: the rewarded
// video behind WATCH VIDEO, the interstitial and its way to the cross-promotion panel, the
// daily gift, and heroes that stay bought from one run to the next.
#include "tests/support/game_process.h"

using namespace rt::test;

namespace {
const char* kAds = "AdManager(Clone)/AdCanvas/";
Json pref(Game& g, const char* key) { return g.ok({{"cmd", "prefs"}, {"key", key}})["value"]; }
bool on(Game& g, const std::string& path) { return g.ok({{"cmd", "find"}, {"path", path}})["activeInHierarchy"]; }
Json loaded(Game& g) { return g.ok({{"cmd", "scene"}})["loaded"]; }
void run(Game& g, double s) { g.ok({{"cmd", "run"}, {"seconds", s}}); }
void tap(Game& g, const std::string& path) { g.ok({{"cmd", "tap"}, {"path", path}}); }
// Start-up to the main menu, as a player starts the game: the splash makes the ad manager.
void toMainMenu(Game& g) {
    g.ok({{"cmd", "load"}, {"index", 0}});
    run(g, 26.6);
    ASSERT_EQ(g.ok({{"cmd", "scene"}})["index"], 4);
}
}  // namespace

TEST(HouseAds, WatchVideoPaysOncePerCompletedViewing) {
    Game g(freshDir("video"), {}, "content");
    toMainMenu(g);
    const std::string video = std::string(kAds) + "Rewarded";
    tap(g, "UiCanvas/Rewards/WatchVideo");
    g.ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_TRUE(on(g, video));
    run(g, 2);
    tap(g, video + "/Panel/Close");  // before the end
    g.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_FALSE(on(g, video));
    EXPECT_EQ(pref(g, "coins"), nullptr) << "a video closed early pays nothing";

    for (int coins : {100, 200}) {
        SCOPED_TRACE(coins);
        run(g, 1);  // the next video loads
        tap(g, "UiCanvas/Rewards/WatchVideo");
        run(g, 4.5);
        EXPECT_TRUE(on(g, video + "/Panel/Countdown"));
        run(g, 1);
        EXPECT_TRUE(on(g, video + "/Panel/Done"));
        run(g, 3);  // staying on the finished video pays nothing more
        EXPECT_EQ(pref(g, "coins"), coins);
        EXPECT_EQ(pref(g, "TotalEarning"), coins);
        EXPECT_EQ(g.ok({{"cmd", "get"}, {"path", "UiCanvas/CoinPill/Coins"}, {"component", "Text"}, {"field", "text"}})["value"],
                  std::to_string(coins));
        tap(g, video + "/Panel/Close");
    }
}

TEST(HouseAds, InterstitialBackOpensTheCrossPromotionPanelAndItsExitReturns) {
    Game g(freshDir("inter"), {}, "content");
    toMainMenu(g);
    EXPECT_TRUE(on(g, std::string(kAds) + "Banner")) << "the menu places a banner";
    tap(g, "UiCanvas/MenuColumn/PlayGroup/Play");
    g.ok({{"cmd", "step"}, {"frames", 2}});
    tap(g, "UiCanvas/Select");
    tap(g, "UiCanvas/SurePanel/Panel/Go");
    g.ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(g.ok({{"cmd", "scene"}})["index"], 6);
    run(g, 1);
    const std::string ad = std::string(kAds) + "Interstitial";
    ASSERT_TRUE(on(g, ad)) << "mission selection opens on an interstitial";
    tap(g, ad + "/Back");
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_FALSE(on(g, ad));
    EXPECT_EQ(loaded(g), Json::array({"MissionSelection", "GifPanel"}));
    tap(g, "GifCanvas/Exit");
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(loaded(g), Json::array({"MissionSelection"})) << "back where the ad was";
    tap(g, "UiCanvas/Mission1");  // the screen beneath still works
    EXPECT_TRUE(on(g, "UiCanvas/SureSelectPanel"));
}

TEST(HouseAds, DailyGiftPaysOncePerDayAndRemembersItAcrossRuns) {
    const std::string dir = freshDir("daily");
    const std::string panel = "UiCanvas/Rewards/DailyRewardPanel/Panel/";
    {
        Game g(dir, {}, "content");
        g.ok({{"cmd", "load"}, {"index", 4}});
        tap(g, "UiCanvas/Rewards/DailyRewardButton");
        tap(g, panel + "Claim");
        EXPECT_EQ(pref(g, "coins"), 200);
        EXPECT_NE(g.error({{"cmd", "tap"}, {"path", panel + "Claim"}}), "") << "claimed: the button is gone";
        g.ok({{"cmd", "call"}, {"path", "UiCanvas/Rewards"}, {"component", "DailyRewardScript"}, {"method", "ClaimDailyGift"}});
        EXPECT_EQ(pref(g, "coins"), 200);
        g.ok({{"cmd", "quit"}});
    }
    Game g(dir, {}, "content");
    g.ok({{"cmd", "load"}, {"index", 4}});
    tap(g, "UiCanvas/Rewards/DailyRewardButton");
    EXPECT_FALSE(on(g, panel + "Claim")) << "the same day in a later run";
    EXPECT_TRUE(on(g, panel + "ClaimedNote"));
    // The next day: the stored day is the one before today.
    const int today = pref(g, "DailyGiftDay");
    g.ok({{"cmd", "prefs"}, {"key", "DailyGiftDay"}, {"value", today - 1}});
    tap(g, panel + "Close");
    tap(g, "UiCanvas/Rewards/DailyRewardButton");
    tap(g, panel + "Claim");
    EXPECT_EQ(pref(g, "coins"), 400);
    EXPECT_EQ(pref(g, "DailyGiftDay"), today);
}

TEST(HouseAds, ABoughtHeroStaysBoughtAndAnUnownedOneCannotBePlayed) {
    const std::string dir = freshDir("heroes");
    {
        Game g(dir, {}, "content");
        g.ok({{"cmd", "prefs"}, {"key", "coins"}, {"value", 700}});
        g.ok({{"cmd", "prefs"}, {"key", "Tank1"}, {"value", 3}});  // heroes 1 and 2 on offer
        g.ok({{"cmd", "load"}, {"index", 5}});
        EXPECT_FALSE(on(g, "UiCanvas/Pick1/Unlocked"));
        tap(g, "UiCanvas/Pick1");
        tap(g, "UiCanvas/Buy");
        EXPECT_EQ(pref(g, "coins"), 300);
        g.ok({{"cmd", "quit"}});
    }
    Game g(dir, {}, "content");
    g.ok({{"cmd", "load"}, {"index", 5}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_TRUE(on(g, "UiCanvas/Pick1/Unlocked")) << "still owned in the next run";
    tap(g, "UiCanvas/Pick1");
    EXPECT_FALSE(on(g, "UiCanvas/Buy"));
    EXPECT_TRUE(on(g, "UiCanvas/Select"));
    tap(g, "UiCanvas/Pick2");  // 600, not owned, 300 coins
    EXPECT_TRUE(on(g, "UiCanvas/Buy"));
    EXPECT_NE(g.error({{"cmd", "tap"}, {"path", "UiCanvas/Select"}}), "") << "no way on with it";
    tap(g, "UiCanvas/Buy");
    EXPECT_EQ(pref(g, "coins"), 300);
    EXPECT_EQ(pref(g, "SelectedHorse"), 1) << "the owned hero picked last";

    // However the store came to name an unowned hero, the mission plays an owned one.
    g.ok({{"cmd", "prefs"}, {"key", "SelectedHorse"}, {"value", 3}});
    g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", 0}});
    g.ok({{"cmd", "load"}, {"scene", "Scene 6"}});
    EXPECT_EQ(g.ok({{"cmd", "get"}, {"path", "Player"}, {"component", "Animator"}, {"field", "avatar"}})["value"], "rig0");
    EXPECT_EQ(pref(g, "SelectedHorse"), 0);
}
