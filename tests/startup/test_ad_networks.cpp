// The ad networks' start-up and placements, through the desktop stand-ins.
#include "fixtures.h"

#include "platform/core/log.h"
#include "startup/AdIDs.h"
#include "startup/AdNetworks.h"
#include "startup/AdSdks.h"

namespace rt::test {

namespace {
// Puts the ad components of a test on one shared object. That object belongs to the engine, so a
// test that calls Engine::reset must set obj back to null before the next add, or add would use a
// dangling pointer.
struct AdNetworksTest : StartupTest {
    GameObject* obj = nullptr;
    template <class T> T* add() {
        if (!obj) obj = GameObject::Create("Ads");
        return obj->AddComponent<T>();
    }
    // Searches the log from its first line; the fixture clears the log at the start, so what it
    // holds comes from this test.
    void noSecretLogged(const char* secret) {
        for (const auto& l : Log::since(0)) EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
    }
};
}  // namespace

TEST_F(AdNetworksTest, IronSourceStartsWithTheConfiguredKeyAndHearsPauses) {
    // The key has to be in place before the first frame, in which the component starts the
    // network.
    OrvAdSdk::AdIDs::IronSourceId = "iron-key-42";
    auto* s = add<IronSourceStart>();
    frames(1);
    EXPECT_TRUE(IronSource::appStarted);
    EXPECT_TRUE(IronSource::clientSideCallbacks);
    EXPECT_TRUE(IronSource::initialized);
    EXPECT_EQ(IronSource::appKey, "iron-key-42");
    EXPECT_EQ(IronSource::userId, "uniqueUserId");
    s->OnApplicationPause(true);
    EXPECT_TRUE(IronSource::paused);
    s->OnApplicationPause(false);
    EXPECT_FALSE(IronSource::paused);
    noSecretLogged("iron-key-42");
}

// A missing key skips the initialisation but not the two loads: both counters are expected to be 1
// in either case.
TEST_F(AdNetworksTest, AppLovinWithoutAKeyStillPreloads) {
    struct Case { std::optional<std::string> key; bool initialised; };
    for (const auto& c : {Case{std::nullopt, false}, Case{std::string("lovin-key-7"), true}}) {
        SCOPED_TRACE(c.key.value_or("none"));
        Engine::reset();
        // Puts the counters back as well, or the second case would count 2. It must come before
        // AppLovinId is set, since it restores the class-wide values.
        freshRun();
        obj = nullptr;
        OrvAdSdk::AdIDs::AppLovinId = c.key;
        auto* m = add<ApplovinMainMenu>();
        EXPECT_EQ(m->SDK_KEY, c.key.value_or("")) << "copied on construction";
        frames(1);
        EXPECT_EQ(AppLovin::initialized, c.initialised);
        EXPECT_EQ(AppLovin::interstitialPreloads, 1);
        EXPECT_EQ(AppLovin::rewardedLoads, 1);
        if (c.initialised) {
            EXPECT_EQ(AppLovin::testAds, "false");
            EXPECT_EQ(AppLovin::rewardedUserName, "demo_user");
        }
        EXPECT_EQ(ApplovinMainMenu::ApplovinMainMenu_ins.get(), m);
    }
    noSecretLogged("lovin-key-7");
}

TEST_F(AdNetworksTest, BannerGoesWhereTheSceneSays) {
    struct Case { BannerPosition pos; int y; };
    for (auto c : {Case{BannerPosition::TOP, AppLovin::kTop}, Case{BannerPosition::BOTTOM, AppLovin::kBottom}}) {
        SCOPED_TRACE(int(c.pos));
        Engine::reset();
        freshRun();
        obj = nullptr;
        // The position is set before the menu component exists and before any frame runs, so it is
        // there when the banner is asked for.
        add<AdsUtils>()->GameBannerPositionObj = c.pos;
        auto* m = add<ApplovinMainMenu>();
        frames(1);
        m->ShowBanner();
        EXPECT_TRUE(m->bannershow());
        EXPECT_TRUE(AppLovin::bannerVisible);
        EXPECT_EQ(AppLovin::bannerX, AppLovin::kCenter);
        EXPECT_EQ(AppLovin::bannerY, c.y);
        m->hideBanner();
        EXPECT_FALSE(m->bannershow());
        EXPECT_FALSE(AppLovin::bannerVisible);
    }
}

// Follows one ad from request to display. The start already made one rewarded load, so the
// explicit preload brings the count to 2; the LOADED event then clears the preloading flag, and
// the same call that preloaded before now shows the ad.
TEST_F(AdNetworksTest, InterstitialAndRewardedFollowWhatTheNetworkHasReady) {
    auto* m = add<ApplovinMainMenu>();
    frames(1);
    m->ShowInterstitial();
    EXPECT_TRUE(Log::contains("Showing interstitial ad"));
    EXPECT_EQ(AppLovin::interstitialsShown, 0) << "nothing preloaded";

    m->PreloadOrShowRewardedInterstitial();
    EXPECT_TRUE(Log::contains("Preloading rewarded ad..."));
    EXPECT_TRUE(m->IsPreloadingRewardedVideo);
    EXPECT_EQ(AppLovin::rewardedLoads, 2);
    AppLovin::simulateEvent("LOADED");
    EXPECT_FALSE(m->IsPreloadingRewardedVideo);
    m->PreloadOrShowRewardedInterstitial();
    EXPECT_TRUE(Log::contains("Showing rewarded ad..."));
    EXPECT_EQ(AppLovin::rewardedShown, 1);
    // The same call showed nothing at the start of the test; after the LOADED event it counts one
    // interstitial.
    m->ShowInterstitial();
    EXPECT_EQ(AppLovin::interstitialsShown, 1);
}

TEST_F(AdNetworksTest, RewardEventsLogTheAmountAndRefuseOneThatIsNotANumber) {
    auto* m = add<ApplovinMainMenu>();
    frames(1);
    // The event text is split at the bars into name, amount and currency: 25 and coins here.
    AppLovin::simulateEvent("REWARDAPPROVEDINFO|25|coins");
    EXPECT_TRUE(Log::contains("REWARDAPPROVEDINFO|25|coins"));
    EXPECT_TRUE(Log::contains("Rewarded 25 coins"));
    const size_t errors = Log::errorCount();
    // Raised by hand so that the refused event can be seen to leave it alone, and LOADFAILED to
    // clear it.
    m->IsPreloadingRewardedVideo = true;
    AppLovin::simulateEvent("REWARDAPPROVEDINFO|lots|coins");
    EXPECT_EQ(Log::errorCount(), errors + 1);
    EXPECT_TRUE(m->IsPreloadingRewardedVideo) << "nothing else changes";
    AppLovin::simulateEvent("LOADFAILED");
    EXPECT_FALSE(m->IsPreloadingRewardedVideo);
}

}  // namespace rt::test
