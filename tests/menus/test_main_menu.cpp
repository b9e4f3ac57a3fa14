// The main menu: the coin label, the exit confirmation, the channel buttons (a configured page
// each, or the privacy notice) and the host's Qudao answer, and the scene-start step.
#include "fixtures.h"

#include "menus/MainMenu_AR.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/RectTransform.h"
#include "startup/FullInster_ImageController.h"
#include "startup/StartupConfig.h"

namespace rt::test {

TEST_F(MenusTest, CoinLabelShowsTheStoredCoinsElseTheSceneDefault) {
    struct Case { bool stored; int value; const char* label; };
    for (auto c : {Case{false, 0, "75"}, Case{true, 250, "250"}, Case{true, 0, "0"}}) {
        SCOPED_TRACE(c.label);
        if (c.stored) Prefs::SetInt("coins", c.value);
        else Prefs::DeleteKey("coins");
        load(4);
        component<MainMenu_AR>("MainMenu").coins = 75;  // the scene's default, before the first frame
        frames(1);
        EXPECT_EQ(text("UiCanvas/CoinPill/Coins"), c.label);
    }
}

TEST_F(MenusTest, ExitConfirmationHidesTheMenuAndNoRestoresIt) {
    const char* hidden[] = {"UiCanvas/MenuColumn/PlayGroup", "UiCanvas/MenuColumn/FeedBack", "UiCanvas/MenuColumn/Exit", "MenuHero"};
    StartupConfig::rateUsPage = "https://127.0.0.1/rate";  // RATE US shows only with its page
    load(4);
    frames(1);
    tap("UiCanvas/MenuColumn/Exit");
    EXPECT_TRUE(on("UiCanvas/DialogExit"));
    for (auto* p : hidden) EXPECT_FALSE(on(p)) << p;
    tap("UiCanvas/DialogExit/Panel/No");
    EXPECT_FALSE(on("UiCanvas/DialogExit"));
    for (auto* p : hidden) EXPECT_TRUE(on(p)) << p;
    EXPECT_EQ(Audio::playCount("sfx/button"), 2u);
    EXPECT_FALSE(Engine::quitRequested());

    tap("UiCanvas/MenuColumn/Exit");
    tap("UiCanvas/DialogExit/Panel/Yes");
    EXPECT_TRUE(Engine::quitRequested());
}

// CREDITS opens a panel with the game's licence and each library and the font with its
// licence, from the notices compiled in; Close shuts it.
TEST_F(MenusTest, CreditsShowTheLicencesOfEverythingTheGameIsBuiltOn) {
    load(4);
    frames(1);
    EXPECT_FALSE(on("UiCanvas/DialogCredits"));
    tap("UiCanvas/Credits");
    ASSERT_TRUE(on("UiCanvas/DialogCredits"));
    const std::string body = text("UiCanvas/DialogCredits/Panel/Body");
    for (const char* line : {"Riot Titan: MIT licence.", "\nSDL 2 (libsdl2): zlib licence\n", "\nBullet Physics 3.24 (libbullet): zlib licence\n",
                             "\nSQLite 3.40 (libsqlite3): public domain\n", "\nWenQuanYi Micro Hei (fonts-wqy-microhei): Apache 2.0 or GPL 3",
                             "riot-titan --licenses"})
        EXPECT_NE(body.find(line), std::string::npos) << line << " in\n" << body;
    EXPECT_EQ(body.find("Copyright"), std::string::npos) << "copyright lines stay in the full text";
    tap("UiCanvas/DialogCredits/Panel/Close");
    EXPECT_FALSE(on("UiCanvas/DialogCredits"));
}

// With pages configured each channel button opens its own (and still tells the host activity);
// PRIVACY shows the notice. Without them only PRIVACY is left, closed up to the row's first place,
// and RATE US leaves the column with Exit and Settings moved up.
TEST_F(MenusTest, ChannelButtonsOpenTheirPagesAndAreHiddenWithoutOne) {
    StartupConfig::rateUsPage = "https://127.0.0.1/rate";
    StartupConfig::servicePage = "https://127.0.0.1/service";
    StartupConfig::moreAppsPage = "https://127.0.0.1/apps";
    StartupConfig::moreGamesPage = "https://127.0.0.1/games";
    load(4);
    frames(1);
    auto& menu = component<MainMenu_AR>("MainMenu");
    menu.MoreGame = "MoreGamePage";  // the method names are scene fields
    for (const char* b : {"UiCanvas/Channels/KeFu", "UiCanvas/Channels/YinSi", "UiCanvas/Channels/MoreApps", "UiCanvas/Channels/MoreGame",
                          "UiCanvas/MenuColumn/FeedBack"})
        tap(b);
    EXPECT_EQ(Host::openedUrls(), (std::vector<std::string>{StartupConfig::servicePage, StartupConfig::moreAppsPage, StartupConfig::moreGamesPage,
                                                             StartupConfig::rateUsPage}));
    EXPECT_TRUE(on("UiCanvas/PrivacyView"));
    EXPECT_EQ(Host::calls(), (std::vector<std::string>{"Qudao", "KeFu", "YinSi", "MoreGamePage"}));

    StartupConfig::rateUsPage = StartupConfig::servicePage = StartupConfig::moreAppsPage = StartupConfig::moreGamesPage = "";
    const float exitY = component<RectTransform>("UiCanvas/MenuColumn/FeedBack").anchoredPosition.y;
    load(4);
    frames(1);
    for (const char* b : {"UiCanvas/Channels/KeFu", "UiCanvas/Channels/MoreApps", "UiCanvas/Channels/MoreGame", "UiCanvas/MenuColumn/FeedBack"})
        EXPECT_FALSE(on(b)) << b;
    EXPECT_TRUE(on("UiCanvas/Channels/YinSi"));
    EXPECT_EQ(component<RectTransform>("UiCanvas/Channels/YinSi").anchoredPosition.x, 0);
    EXPECT_EQ(component<RectTransform>("UiCanvas/MenuColumn/Exit").anchoredPosition.y, exitY);
}

TEST_F(MenusTest, MoreGamesButtonShowsOnlyWithAPageToOpen) {
    struct Case { bool answered; const char* page; bool shown; };
    for (auto c : {Case{false, "", false}, Case{true, "", false}, Case{true, "https://127.0.0.1/games", true}}) {
        SCOPED_TRACE(c.page);
        Host::reset();
        StartupConfig::moreGamesPage = c.page;
        Host::setAnswerQudao(c.answered ? "MainMenu" : "");
        load(4);
        frames(3);
        EXPECT_EQ(on("UiCanvas/Channels/MoreGame"), c.shown);
    }
}

TEST_F(MenusTest, PlayLoadsCharacterSelectionEvenWhenTheHostCallFails) {
    load(4);
    frames(1);
    Host::setFailing(true);
    tap("UiCanvas/MenuColumn/PlayGroup/Play");
    frames(1);
    EXPECT_EQ(activeScene(), "CharacterSelection");
}

TEST_F(MenusTest, MainMenuStartRestoresTimeAndClearsTheInterstitialFlag) {
    Time::setTimeScale(0);
    FullInster_ImageController::isLoadingScene = true;
    load(4);
    frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(FullInster_ImageController::isLoadingScene);
}

// Beside the turning pedestal the hero's mate waves, shows the rescue lift 4 s in, and 6.6 s in
// steps onto the pedestal (the tutorial's pick-up), turning with the hero from then on.
TEST_F(MenusTest, TheHerosMateShowsTheLiftThenRidesThePedestal) {
    load(4);
    run(3.9f);
    GameObject& mate = at("Buddy");
    Animator* anim = mate.GetComponent<Animator>();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    run(0.5f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Pickup")) << "the lift";
    EXPECT_EQ(mate.transform().parent(), nullptr);
    const Vec3 before = mate.transform().find("Model")->transform().position();
    run(2.3f);
    ASSERT_EQ(mate.transform().parent(), &at("MenuHero")) << "on the pedestal";
    const Vec3 onIt = mate.transform().find("Model")->transform().position();
    EXPECT_LT(distance(before, onIt), 0.25f) << "he steps on where he stands, no jump round it";
    run(2.0f);
    EXPECT_GT(distance(onIt, mate.transform().find("Model")->transform().position()), 0.5f) << "and turns with it";
}

}  // namespace rt::test
