// The gameplay manager on a small fixture: set-up and its handle, flows without dialogs,
// closing the extra ad panel; the content prefix, the outside links and the class-wide values.
#include "fixtures.h"
#include "gameplay/AGameUtils.h"
#include "gameplay/GameDialogs_AR.h"
#include "gameplay/GameId.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"

namespace rt::test {
namespace {

using Manager = GameplayTest;

TEST_F(Manager, SetUpSwitchesTheSceneWithTheManagerAlreadyReachable) {
    loadFixture("flow.json");
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    // The address comparison pins the handle to the component on the "Manager" object, so a second
    // manager elsewhere in the scene would not pass.
    EXPECT_EQ(&gm->gameObject(), &at("Manager"));
    // The hero woke while set-up switched it on, and could already reach the manager.
    EXPECT_EQ(ManagerProbe::woken, 1);
    EXPECT_TRUE(ManagerProbe::sawManager);
    for (const char* off : {"Camera1", "P1", "p2"}) EXPECT_FALSE(on(off)) << off;
    for (const char* on_ : {"Map", "Player", "PlayButton", "Controls", "Camera2"}) EXPECT_TRUE(on(on_)) << on_;
    EXPECT_EQ(Log::count("AD"), 1u);
    // The whole call list is compared, so set-up makes one advertisement request and no other host
    // call.
    EXPECT_EQ(Host::calls(), std::vector<std::string>{"ShowAD"});
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Handles never outlive their objects.
    Engine::reset();
    // The handles read null by themselves once the engine drops its objects; nothing here clears
    // them by hand.
    EXPECT_EQ(GameManager::instance.get(), nullptr);
    EXPECT_EQ(GameDialogs_AR::instance.get(), nullptr);
}

TEST_F(Manager, EveryFlowCarriesOnWithoutDialogs) {
    loadFixture("flow.json");
    // "Cam" carries the dialogs component, so destroying it takes the dialogs away. The frame that
    // follows lets the destruction take effect, and the assertion stops the test if the handle
    // still answers.
    GameObject::Destroy(&at("Cam"));
    Engine::frame(0.25f);
    ASSERT_EQ(GameDialogs_AR::instance.get(), nullptr);
    GameManager& gm = *GameManager::instance.get();
    // Index 2 is mission 3, one of the two missions whose delayed win goes through the rate
    // prompt.
    GlobalScripts::CurrLevelIndex = 2;

    gm.StartGame();
    gm.OnTapPause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Resume has to come before the delayed win: delayed calls count game time, and at time scale
    // 0 the four frames of 0.25 s below would never add up to the second it waits.
    gm.OnTapResume();
    gm.OnSuccessAfter();
    EXPECT_FALSE(on("Controls"));
    Engine::runFrames(4, 0.25f);  // the rate route comes due and finds no dialogs
    gm.OnLater();
    gm.OnRated();
    gm.OnSuccess();
    gm.OnFail();
    gm.closeCAdds();
    gm.ShowAltAdds();
    EXPECT_EQ(Prefs::GetInt("RateSeen"), 1);
    EXPECT_EQ(Prefs::GetInt("Rated"), 1);
    // Answers to the prompt are stored by the manager even with no dialogs, but the reward is paid
    // by the success dialog. FindInt tells "never written" apart from a stored 0.
    EXPECT_EQ(Prefs::FindInt("coins"), std::nullopt);
    EXPECT_TRUE(Log::contains("GameManager: no dialogs in this scene; the success dialog skipped"));
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST_F(Manager, ClosingTheAdPanelBringsTouchControlsBackOnlyWhileObj1IsActive) {
    for (bool gate : {true, false}) {
        SCOPED_TRACE(gate);
        Engine::reset();
        loadFixture("flow.json");
        at("obj1").SetActive(gate);
        // Time is stopped first so that the 1.0 read at the end can only come from closing the
        // panel.
        Time::setTimeScale(0);
        GameManager::instance.get()->closeCAdds();
        EXPECT_EQ(on("mobileControls"), gate);
        EXPECT_FALSE(on("CAdd"));
        EXPECT_TRUE(on("PauseBtn"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(Manager, GameIdStoresOnlyPlainPrefixes) {
    struct Case { const char* id; const char* stored; };
    // An expected value of "kept" means the id was refused and the earlier preference survived, as
    // with slashes, dots or spaces.
    for (auto c : {Case{"rt_cn-01", "rt_cn-01"}, Case{"", ""}, Case{"../etc", "kept"}, Case{"a b", "kept"}, Case{"x/y", "kept"}}) {
        SCOPED_TRACE(c.id);
        Engine::reset();
        Log::clear();
        Prefs::SetString("GameId", "kept");
        GameObject* o = GameObject::Create("Ids");
        // The object is switched off before the component is added, so the component does not wake
        // until gameid holds the case's value.
        o->SetActive(false);
        static_cast<GameId*>(o->AddComponent(*Registry::of<GameId>()))->gameid = c.id;
        o->SetActive(true);
        EXPECT_EQ(Prefs::GetString("GameId"), c.stored);
        if (std::string(c.stored) == c.id) { EXPECT_TRUE(Log::contains(c.id)); }
    }
}

TEST_F(Manager, LinksOpenCheckedStorePages) {
    EXPECT_TRUE(AGameUtils::rateUsLink());
    EXPECT_TRUE(AGameUtils::moreAppsLink());
    EXPECT_EQ(Host::openedUrls(), (std::vector<std::string>{"market://details?id=com.riottitan.game",
                                                             "market://search?q=pub:Riot%20Titan%20Studio"}));
    EXPECT_TRUE(Log::contains("open url: market://details?id=com.riottitan.game"));

    // Each name breaks the package form differently: a path, a leading digit, an added query.
    for (const char* bad : {"", "com.x/../y", "1com.app", "com.app?id=evil"}) {
        AGameUtils::PACKAGE_NAME = bad;
        EXPECT_FALSE(AGameUtils::rateUsLink()) << bad;
    }
    // The count is still the two links opened above, so a refused name returns false without
    // reaching the host.
    EXPECT_EQ(Host::openedUrls().size(), 2u);
}

TEST_F(Manager, ClassWideValuesAreReachableByName) {
    const StaticInfo* idx = Registry::findStatic("GlobalScripts.CurrLevelIndex");
    ASSERT_NE(idx, nullptr);
    EXPECT_EQ(idx->get(), 4);
    // Writing through the registry changes the C++ variable itself, which the next check reads
    // directly.
    EXPECT_EQ(idx->set(2, nullptr), "");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2);

    loadFixture("flow.json");
    // A handle reads back as the name of the object that carries the component.
    EXPECT_EQ(Registry::findStatic("GameManager.instance")->get(), "Manager");
    EXPECT_EQ(Registry::findStatic("GameDialogs_AR.instance")->get(), "Cam");
    EXPECT_EQ(Registry::findStatic("AGameUtils.PACKAGE_NAME")->get(), AGameUtils::PACKAGE_NAME);
}

}  // namespace
}  // namespace rt::test
