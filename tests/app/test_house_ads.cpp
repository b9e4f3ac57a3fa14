// The ad layer and the rewards a player meets, driven from fresh data folders: the rewarded
// video behind WATCH VIDEO, the interstitial and its way to the cross-promotion panel, the
// daily gift claimed and heroes bought, both kept from one run to the next.
#include "tests/support/game_process.h"

using namespace rt::test;

namespace {
const char* kAds = "AdManager(Clone)/AdCanvas/";
// Start-up to the main menu, as a player starts the game: the splash makes the ad manager.
void toMainMenu(Game& g) {
    g.ok({{"cmd", "load"}, {"index", 0}});
    g.run(26.6);
    ASSERT_EQ(g.ok({{"cmd", "scene"}})["index"], 4);
}
}  // namespace

TEST(HouseAds, WatchVideoPaysOncePerCompletedViewing) {
    Game g(freshDir("video"), {}, "content");
    toMainMenu(g);
    const std::string video = std::string(kAds) + "Rewarded";
    g.tap("UiCanvas/Rewards/WatchVideo");
    g.ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_TRUE(g.on(video));
    g.run(2);
    g.tap(video + "/Panel/Close");  // before the end
    g.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_FALSE(g.on(video));
    EXPECT_EQ(g.pref("coins"), nullptr) << "a video closed early pays nothing";

    for (int coins : {100, 200}) {
        SCOPED_TRACE(coins);
        g.run(1);  // the next video loads
        g.tap("UiCanvas/Rewards/WatchVideo");
        g.run(4.5);
        EXPECT_TRUE(g.on(video + "/Panel/Countdown"));
        g.run(1);
        EXPECT_TRUE(g.on(video + "/Panel/Done"));
        g.run(3);  // staying on the finished video pays nothing more
        EXPECT_EQ(g.pref("coins"), coins);
        EXPECT_EQ(g.pref("TotalEarning"), coins);
        EXPECT_EQ(g.ok({{"cmd", "get"}, {"path", "UiCanvas/CoinPill/Coins"}, {"component", "Text"}, {"field", "text"}})["value"],
                  std::to_string(coins));
        g.tap(video + "/Panel/Close");
    }
}

TEST(HouseAds, InterstitialBackOpensTheCrossPromotionPanelAndItsExitReturns) {
    Game g(freshDir("inter"), {}, "content");
    toMainMenu(g);
    EXPECT_TRUE(g.on("AdManager(Clone)/BannerCanvas/Banner")) << "the menu places a banner";
    g.tap("UiCanvas/MenuColumn/PlayGroup/Play");
    g.ok({{"cmd", "step"}, {"frames", 2}});
    g.tap("UiCanvas/Select");
    g.tap("UiCanvas/SurePanel/Panel/Go");
    g.ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(g.ok({{"cmd", "scene"}})["index"], 6);
    g.run(1);
    const std::string ad = std::string(kAds) + "Interstitial";
    ASSERT_TRUE(g.on(ad)) << "mission selection opens on an interstitial";
    const char* banner = "AdManager(Clone)/BannerCanvas/Banner";
    ASSERT_TRUE(g.on(banner));
    g.tap(ad + "/Back");
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_FALSE(g.on(ad));
    EXPECT_EQ(g.scene()["loaded"], Json::array({"MissionSelection", "GifPanel"}));
    // The cross-promotion panel draws over the banner, never the banner over the panel.
    bool underThePanel = false;
    const Json layout = g.ok({{"cmd", "layout"}, {"sizes", Json::array({{1280, 720}})}});
    for (const Json& f : layout["faults"]) {
        const std::string a = f["a"], b = f["b"];
        EXPECT_FALSE(a.rfind("GifCanvas", 0) == 0 && b.rfind(banner, 0) == 0) << a << " under " << b;
        underThePanel |= f["kind"] == "covered" && a == banner && b.rfind("GifCanvas", 0) == 0;
    }
    EXPECT_TRUE(underThePanel);
    g.tap("GifCanvas/Exit");
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.scene()["loaded"], Json::array({"MissionSelection"})) << "back where the ad was";
    g.tap("UiCanvas/Mission1");  // the screen beneath still works
    EXPECT_TRUE(g.on("UiCanvas/SureSelectPanel"));
}

// A banner stands at the edge each screen places it, also when it is still up from the screen
// before: the menu's at the top, mission selection's at the bottom, clear of its title.
TEST(HouseAds, TheBannerMovesToTheEdgeEachScreenPlacesIt) {
    Game g(freshDir("banner"), {}, "content");
    toMainMenu(g);
    const char* banner = "AdManager(Clone)/BannerCanvas/Banner";
    ASSERT_TRUE(g.on(banner));
    EXPECT_EQ(g.ok({{"cmd", "rect"}, {"path", banner}})["rect"][1], 0) << "at the menu's top edge";
    g.ok({{"cmd", "load"}, {"scene", "MissionSelection"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_TRUE(g.on(banner));
    const Json title = g.ok({{"cmd", "rect"}, {"path", "UiCanvas/Title"}})["rect"], strip = g.ok({{"cmd", "rect"}, {"path", banner}})["rect"];
    EXPECT_GT(strip[1].get<double>(), title[1].get<double>() + title[3].get<double>()) << "below the title";
}

// The gift's day is kept in the store: a later run the same day finds it claimed. (The
// once-a-day rule itself: tests/menus/test_rewards.cpp.)
TEST(HouseAds, TheDailyGiftClaimedIsRememberedAcrossRuns) {
    const std::string dir = freshDir("daily");
    const std::string panel = "UiCanvas/Rewards/DailyRewardPanel/Panel/";
    {
        Game g(dir, {}, "content");
        g.ok({{"cmd", "load"}, {"index", 4}});
        g.tap("UiCanvas/Rewards/DailyRewardButton");
        g.tap(panel + "Claim");
        EXPECT_EQ(g.pref("coins"), 200);
        g.ok({{"cmd", "quit"}});
    }
    Game g(dir, {}, "content");
    g.ok({{"cmd", "load"}, {"index", 4}});
    g.tap("UiCanvas/Rewards/DailyRewardButton");
    EXPECT_FALSE(g.on(panel + "Claim")) << "the same day in a later run";
    EXPECT_TRUE(g.on(panel + "ClaimedNote"));
    EXPECT_EQ(g.pref("coins"), 200);
}

TEST(HouseAds, ABoughtHeroStaysBoughtAndAnUnownedOneCannotBePlayed) {
    const std::string dir = freshDir("heroes");
    {
        Game g(dir, {}, "content");
        g.ok({{"cmd", "prefs"}, {"key", "coins"}, {"value", 700}});
        g.ok({{"cmd", "prefs"}, {"key", "Tank1"}, {"value", 3}});  // heroes 1 and 2 on offer
        g.ok({{"cmd", "load"}, {"index", 5}});
        EXPECT_FALSE(g.on("UiCanvas/Pick1/Unlocked"));
        g.tap("UiCanvas/Pick1");
        g.tap("UiCanvas/Buy");
        EXPECT_EQ(g.pref("coins"), 300);
        g.ok({{"cmd", "quit"}});
    }
    Game g(dir, {}, "content");
    g.ok({{"cmd", "load"}, {"index", 5}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_TRUE(g.on("UiCanvas/Pick1/Unlocked")) << "still owned in the next run";
    g.tap("UiCanvas/Pick1");
    EXPECT_FALSE(g.on("UiCanvas/Buy"));
    EXPECT_TRUE(g.on("UiCanvas/Select"));
    g.tap("UiCanvas/Pick2");  // 600, not owned, 300 coins
    EXPECT_TRUE(g.on("UiCanvas/Buy"));
    EXPECT_NE(g.error({{"cmd", "tap"}, {"path", "UiCanvas/Select"}}), "") << "no way on with it";
    g.tap("UiCanvas/Buy");
    EXPECT_EQ(g.pref("coins"), 300);
    EXPECT_EQ(g.pref("SelectedHorse"), 1) << "the owned hero picked last";

    // However the store came to name an unowned hero, the mission plays an owned one.
    g.ok({{"cmd", "prefs"}, {"key", "SelectedHorse"}, {"value", 3}});
    g.ok({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", 0}});
    g.ok({{"cmd", "load"}, {"scene", "Scene 6"}});
    EXPECT_EQ(g.ok({{"cmd", "get"}, {"path", "Player"}, {"component", "Animator"}, {"field", "avatar"}})["value"], "rig0");
    EXPECT_EQ(g.pref("SelectedHorse"), 0);
}
