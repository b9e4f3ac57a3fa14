// The privacy pictures and text, and the two-button dialog with its popup view.
#include "fixtures.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/files/files.h"
#include "platform/host/host.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/AdIDs.h"
#include "startup/Brisaltlocal.h"
#include "startup/NativeDialog.h"
#include "startup/PopupView.h"
#include "startup/PrivacyPanels.h"

namespace rt::test {

namespace {
// The splash starts its own loads only when the user details decrypt, so they are shipped
// encrypted for each test here. The count of five missing files further down relies on it.
struct PrivacyTest : StartupTest {
    PrivacyTest() {
        asset("UserDetails.xml", "<UserDetails/>", true);
    }
    // A further scene with its own label, to show what a scene entered later in the same run gets.
    Scene* later() { return loadTestScene("startup/scenes/privacy_later.json", 5, "Later"); }
};
}  // namespace

// The pictures differ in width, 6 against 5, so the width check also proves that the privacy panel
// did not get the other one.
TEST_F(PrivacyTest, PanelPicturesComeFromTheAssetsFolderAndOnlyThePrivacyPanelIsShown) {
    picture(assets + "/PrivacyPanel.jpg", 6, 3);
    picture(assets + "/WithDrawpanel.jpg", 5, 3);
    loadSplash("privacy.json");
    auto& panels = at("Splash").GetComponent<InitializePanels>()[0];
    EXPECT_EQ(panels.imagePath1, "file:///" + assets + "/PrivacyPanel.jpg");
    EXPECT_EQ(panels.imagePath2, "file:///" + assets + "/WithDrawpanel.jpg");
    EXPECT_TRUE(Log::contains(assets + "/PrivacyPanel.jpg")) << "the plain path is logged too";
    // The withdraw panel is never activated, so its sprite is the only sign that its load is done.
    ASSERT_TRUE(stepUntil([&] { return at("WithdrawPanel").GetComponent<Image>()->sprite.get() != nullptr; }));
    ASSERT_TRUE(stepUntil([&] { return at("PrivacyPanel").activeSelf(); }));
    EXPECT_EQ(at("PrivacyPanel").GetComponent<Image>()->sprite->width, 6);
    EXPECT_TRUE(at("WithdrawPanel").GetComponent<Image>()->enabled());
    EXPECT_FALSE(at("WithdrawPanel").activeSelf()) << "its active state is not changed";
}

// The popup asks once: its OK is stored and the next launch shows the picture without the popup.
TEST_F(PrivacyTest, ThePrivacyPopupsOkIsRememberedAcrossLaunches) {
    picture(assets + "/PrivacyPanel.jpg", 6, 3);
    loadSplash("privacy.json");
    ASSERT_TRUE(stepUntil([&] { return at("PrivacyPanel").activeSelf(); }));
    at("Splash").GetComponent<InitializePanels>()->AcceptPrivacy();
    EXPECT_FALSE(at("PrivacyPanel").activeSelf());
    EXPECT_EQ(Prefs::GetInt("PrivacyAccepted"), 1);
    // Ends the first launch but leaves the stored preference, so the next loadSplash acts as a
    // second launch.
    Engine::reset();
    loadSplash("privacy.json");
    // The panel is expected to stay hidden, so the sprite marks the end of the load; five more
    // frames then give a wrongly shown panel time to appear.
    ASSERT_TRUE(stepUntil([&] { return at("PrivacyPanel").GetComponent<Image>()->sprite.get() != nullptr; }));
    Engine::runFrames(5);
    EXPECT_FALSE(at("PrivacyPanel").activeSelf());
}

TEST_F(PrivacyTest, MissingPanelPicturesAreLoggedAndLeaveThePanels) {
    loadSplash("privacy.json");
    // Never true: it steps to the limit so that the reads can fail and log before the count.
    stepUntil([] { return false; }, 30);
    size_t notFound = 0;
    // Adds 1 for a line that begins with the word and 0 otherwise.
    for (const auto& l : Log::since(0)) notFound += l.text.rfind("filenotfound", 0) == 0;
    EXPECT_EQ(notFound, 5u) << "the two panels, the privacy text, the splash's words and disclaimer";
    EXPECT_FALSE(at("PrivacyPanel").activeSelf());
    EXPECT_EQ(at("PrivacyPanel").GetComponent<Image>()->sprite.get(), nullptr);
}

// Without consent both labels take the text, and the file is then deleted, so the later scene can
// only copy what was kept. With consent the labels keep "scene text" and the file stays, so the
// later scene has to read it itself.
TEST_F(PrivacyTest, PrivacyTextIsReadOncePerRunAndHeldBackByConsentInTheStartUpScene) {
    struct Case { const char* name; bool consent; bool startupShows; };
    for (auto c : {Case{"no consent stored", false, true}, Case{"consent given", true, false}}) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        freshRun();
        // Must come before SetInt, or it would wipe the consent just stored; it also removes what
        // an earlier round left.
        Prefs::DeleteAll();
        if (c.consent) Prefs::SetInt("ConsentAd", 1);
        asset("UserContent.txt", "Your progress stays here.", true);
        loadSplash("privacy.json");
        frames(1);
        const char* expected = c.startupShows ? "Your progress stays here." : "scene text";
        EXPECT_EQ(text("Text1"), expected);
        EXPECT_EQ(text("Text2"), expected);

        // A later scene: copies what was read, or reads the file now.
        if (c.startupShows) { ASSERT_TRUE(Files::removeFile(assets + "/UserContent.txt")); }
        later();
        frames(1);
        EXPECT_EQ(text("Text"), "Your progress stays here.");
        EXPECT_FALSE(Log::contains("filenotfound"));
    }
}

TEST_F(PrivacyTest, ATextThatDoesNotDecryptLeavesTheLabels) {
    // Without the third argument the file is written as plain text, so decrypting it fails: the
    // labels keep their text, the kept result stays empty and an error is logged.
    asset("UserContent.txt", "plain, not encrypted");
    loadSplash("privacy.json");
    frames(1);
    EXPECT_EQ(text("Text1"), "scene text");
    EXPECT_EQ(Privacy_PolicyUIText::result, "");
    EXPECT_GE(Log::errorCount(), 1u);
}

// Taps the real buttons instead of reporting an answer directly, so the path from button through
// dialog to popup view is covered. Both answers hide the panels and restart time; only the first
// opens the address.
TEST_F(PrivacyTest, DialogAnswersHideTheSplashPanelsAndRestoreTime) {
    struct Case { const char* button; const char* logged; bool opensUrl; };
    for (auto c : {Case{"First", "OK button pressed", true}, Case{"Second", "Cancel button pressed", false}}) {
        SCOPED_TRACE(c.button);
        Engine::reset();
        // Clears the address opened in the first round; otherwise the Cancel round, which expects
        // none, would count it.
        Host::reset();
        Log::clear();
        loadSplash("privacy.json");
        frames(1);
        // Stopped on purpose, so that the 1.0 checked after the tap can only come from the answer.
        Time::setTimeScale(0);
        NativeDialog dialog("Riot Titan", "Try our other game?");
        dialog.SetUrlString("https://example.com/game");
        GameObject* modal = dialog.init();
        ASSERT_NE(modal, nullptr);
        ASSERT_TRUE(modal->transform().find(std::string("Panel/") + c.button)->GetComponent<Button>()->tap());
        EXPECT_TRUE(Log::contains(c.logged));
        EXPECT_FALSE(at("NativePopup").activeSelf());
        EXPECT_FALSE(at("HomeAd").activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(Host::openedUrls().size(), c.opensUrl ? 1u : 0u);
        // The dialog object is looked for one frame after the tap, once its removal has gone
        // through.
        frames(1);
        EXPECT_EQ(GameObject::Find("NativeDialog"), nullptr) << "the dialog goes after its answer";
    }
}

// Three steps on one view: an answer other than OK or Cancel changes nothing, a disabled view
// misses even Cancel, and destroying the view ends its subscription.
TEST_F(PrivacyTest, OnlyOkAndCancelReachAnEnabledPopupView) {
    loadSplash("privacy.json");
    frames(1);
    NativeDialogPlugin::report(DialogState::RATED);
    EXPECT_TRUE(at("NativePopup").activeSelf()) << "other answers are ignored";
    at("Splash").GetComponent<PopupView>()->setEnabled(false);
    NativeDialogPlugin::report(DialogState::Cancel);
    EXPECT_TRUE(at("NativePopup").activeSelf()) << "a disabled view hears nothing";
    // Enabled again so that the reset tears down a listening view; were it still disabled, zero
    // subscribers would prove nothing about the teardown.
    at("Splash").GetComponent<PopupView>()->setEnabled(true);
    Engine::reset();  // no splash any more
    EXPECT_EQ(NativeDialogPlugin::subscribers(), 0u);
}

TEST_F(PrivacyTest, StorePageOfTheNativePopupNeedsAValidName) {
    loadSplash("privacy.json");
    frames(1);
    auto& view = *PopupView::PopupView_ins.get();
    struct Case { std::optional<std::string> name; const char* opened; };
    // No name and a name with path characters open nothing; only the well-formed package name
    // becomes a store address.
    for (const auto& c : {Case{std::nullopt, nullptr}, Case{std::string("../x"), nullptr},
                          Case{std::string("com.riot.other"), "market://details?id=com.riot.other"}}) {
        SCOPED_TRACE(c.name.value_or("none"));
        // Each round counts its own addresses, so the ones opened before are dropped.
        Host::reset();
        OrvAdSdk::AdIDs::NativeURL = c.name;
        view.OnImageClick();
        ASSERT_EQ(Host::openedUrls().size(), c.opened ? 1u : 0u);
        if (c.opened) { EXPECT_EQ(Host::openedUrls()[0], c.opened); }
    }
    // Both values are first set to the opposite of what the cross click must leave, so the checks
    // cannot pass on old state.
    Time::setTimeScale(0);
    Brisaltlocal::fourthcheck = false;
    view.OnCrossClick();
    EXPECT_TRUE(Brisaltlocal::fourthcheck);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace rt::test
