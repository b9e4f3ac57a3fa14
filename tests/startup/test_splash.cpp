// The splash: local content read and shown, the timed move to the main menu, the ad start,
// a later entry in the same run, and the failures that must leave the countdown running.
#include "fixtures.h"

#include "gameplay/AGameUtils.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/files/files.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/AdIDs.h"
#include "startup/AdSdks.h"
#include "startup/Brisaltlocal.h"
#include "startup/FuLLInster_ImageSaver.h"

namespace rt::test {

namespace {
// Fetched on each call because every loadSplash brings a new splash. The pointer is not checked,
// so call it only while one is loaded.
Brisaltlocal& splash() { return *Brisaltlocal::Brisaltlocal_ins.get(); }
// Tests the pointer first, so it can be polled before the splash exists.
bool at_least_one_word() { return Brisaltlocal::Brisaltlocal_ins.get() && !Brisaltlocal::Brisaltlocal_ins.get()->loading_Words.empty(); }
}  // namespace

// Follows a whole first start in order: user details after one frame, then words, disclaimer
// picture and network result as their loads finish, then the scene change. Each wait uses a
// visible effect of the step, since the loads take no fixed number of frames.
TEST_F(StartupTest, FirstStartShowsTheContentAndOpensTheMainMenuAfter26Seconds) {
    shipContent();
    loadSplash();
    frames(1);
    ASSERT_NE(Brisaltlocal::Brisaltlocal_ins.get(), nullptr);
    EXPECT_EQ(splash().result, "<UserDetails/>");
    EXPECT_EQ(splash().filePath, assets + "/UserDetails.xml");
    EXPECT_TRUE(Brisaltlocal::fourthcheck);

    ASSERT_TRUE(stepUntil([] { return at_least_one_word(); }));
    const std::vector<std::string> words{"Opening the doors", "Calling the guards"};
    EXPECT_EQ(splash().loading_Words, words);
    // Having the words is not yet showing them, so the label is awaited separately. Either word is
    // accepted, as the choice is not fixed, and it is shown with three dots added.
    ASSERT_TRUE(stepUntil([&] { return at("Word").GetComponent<Text>()->text != "scene text"; }, 200));
    const std::string shown = at("Word").GetComponent<Text>()->text;
    EXPECT_TRUE(shown == "Opening the doors..." || shown == "Calling the guards...") << shown;

    ASSERT_TRUE(stepUntil([&] { return at("Disclaimer").activeSelf(); }));
    auto* img = at("Disclaimer").GetComponent<Image>();
    EXPECT_TRUE(img->enabled());
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->width, 8) << "the texture takes the picture's size";
    ASSERT_TRUE(stepUntil([] { return Log::contains("NET (((((((((((((((((((((((((    = True"); }));
    EXPECT_TRUE(splash().NetConnected);
    EXPECT_TRUE(at("HomeAd").activeSelf());

    // Read before secondsUntilScene, which runs the clock on to the scene change. The two parts
    // make up the whole wait: with 4 seconds gone, 22 must be left.
    const float elapsed = Time::time();
    const float left = secondsUntilScene("MainMenu");
    EXPECT_NEAR(elapsed + left, 26.0f, 0.05f);
    EXPECT_EQ(IronSource::interstitialLoads, 1) << "the interstitial is cached once";
    EXPECT_TRUE(Brisaltlocal::admanagercreated);
    // It was true after the first frame; by the time the main menu is reached it has been cleared.
    EXPECT_FALSE(Brisaltlocal::fourthcheck);
    EXPECT_NE(FuLLInster_ImageSaver::instance.get(), nullptr) << "the ad manager outlives the splash";
    EXPECT_EQ(Log::count("nextscene"), 1u);
    EXPECT_EQ(Log::count("loadnextscene"), 1u);
}

// The first pass takes the long wait; the two after it are later entries in the same run and must
// take about one second.
TEST_F(StartupTest, EnteredAgainItReadsNoUserDetailsAndMovesOnAfterOneSecond) {
    shipContent();
    loadSplash();
    ASSERT_GT(secondsUntilScene("MainMenu"), 25.0f);
    // With the file gone, reading it again would log an error, which the error count in the loop
    // would show.
    ASSERT_TRUE(Files::removeFile(assets + "/UserDetails.xml"));
    struct Case { float timeScale; };
    // The second round enters with time stopped and must still move on after one second.
    for (auto c : {Case{1}, Case{0}}) {
        SCOPED_TRACE(c.timeScale);
        Time::setTimeScale(c.timeScale);  // a result dialog may have stopped time
        // Drops the first pass's lines, which include "nextscene".
        Log::clear();
        loadSplash();
        EXPECT_NEAR(secondsUntilScene("MainMenu"), 1.0f, 0.05f);
        EXPECT_FALSE(Log::contains("nextscene"));
        EXPECT_EQ(Log::errorCount(), 0u) << "the user details are not read again";
    }
    // Still 1 after three passes through the splash: later entries load no further interstitial.
    EXPECT_EQ(IronSource::interstitialLoads, 1);
}

// With the id rt7 the user details and the disclaimer become rt7UserDetails.xml and
// rt7Disclaimer.png, while LoadText.txt keeps its plain name. filePath is a plain path; the other
// two are file addresses.
TEST_F(StartupTest, ContentFileNamesCarryTheGameIdExceptTheLoadingWords) {
    Prefs::SetString("GameId", "rt7");
    shipContent("rt7");
    loadSplash();
    frames(1);
    EXPECT_EQ(splash().filePath, assets + "/rt7UserDetails.xml");
    EXPECT_EQ(splash().result, "<UserDetails/>");
    EXPECT_EQ(splash().loadtextPath, "file:///" + assets + "/LoadText.txt");
    EXPECT_EQ(splash().imagePath, "file:///" + assets + "/rt7Disclaimer.png");
    EXPECT_TRUE(stepUntil([&] { return at("Disclaimer").activeSelf(); }));
}

TEST_F(StartupTest, AGameIdThatIsNotANameReadsNothing) {
    // A step to the parent folder, a slash and a space: each makes the id unfit for a file name,
    // and the paths stay empty, so it is refused before a path is built.
    for (const char* id : {"../etc", "a/b", "x y"}) {
        SCOPED_TRACE(id);
        freshRun();
        Prefs::SetString("GameId", id);
        loadSplash();
        frames(5);
        EXPECT_EQ(splash().filePath, "");
        EXPECT_EQ(splash().result, "");
        EXPECT_TRUE(splash().loadtextPath.empty());
    }
}

// Three ways for the read to fail: no file, text that is not Base64, and text encrypted under
// another pass phrase. In each the start stops early, but the 26 seconds still run.
TEST_F(StartupTest, UserDetailsThatCannotBeReadEndTheStartButNotTheCountdown) {
    struct Case { const char* name; bool write; bool encrypt; };
    for (auto c : {Case{"missing", false, false}, Case{"not Base64", true, false}, Case{"other pass phrase", true, true}}) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        freshRun();
        // Rounds share the assets folder, so a file written by an earlier one has to go.
        Files::removeFile(assets + "/UserDetails.xml");
        // Shipped in good order, so an empty word list proves that the load was never started, not
        // that the file was missing.
        asset("LoadText.txt", "word", true);
        if (c.write) {
            if (c.encrypt) {
                // The pass phrase is swapped only while the file is encrypted and put back before
                // the splash loads, so the splash decrypts with its usual one and fails.
                const std::string saved = AGameUtils::Cipher_Passwords;
                AGameUtils::Cipher_Passwords = "Other0Pass1Phrase";
                asset("UserDetails.xml", "<x/>", true);
                AGameUtils::Cipher_Passwords = saved;
            } else {
                asset("UserDetails.xml", "<not encrypted/>");
            }
        }
        loadSplash();
        frames(30);
        EXPECT_EQ(splash().result, "");
        EXPECT_TRUE(splash().loading_Words.empty()) << "the loads are not started";
        EXPECT_FALSE(Brisaltlocal::fourthcheck);
        // Thirty frames have already run, so their time is added back to reach the full wait.
        EXPECT_NEAR(secondsUntilScene("MainMenu") + 30 * kFrame, 26.0f, 0.05f);
        EXPECT_EQ(IronSource::interstitialLoads, 0) << "the ad start was never armed";
    }
}

// Only the line feed separates: "a\nb\n" gives three words, the last one empty, and "a\r\nb"
// leaves the carriage return on "a\r". Text without a line feed is one word.
TEST_F(StartupTest, LoadingWordsAreSplitAtEveryLineFeed) {
    struct Case { const char* plain; std::vector<std::string> words; };
    for (const auto& c : {Case{"a\nb\n", {"a", "b", ""}}, Case{"a\r\nb", {"a\r", "b"}}, Case{"only", {"only"}}}) {
        SCOPED_TRACE(c.plain);
        Engine::reset();
        freshRun();
        shipContent();
        // After shipContent, whose own words this replaces.
        asset("LoadText.txt", c.plain, true);
        loadSplash();
        ASSERT_TRUE(stepUntil([] { return at_least_one_word(); }));
        EXPECT_EQ(splash().loading_Words, c.words);
    }
}

TEST_F(StartupTest, MissingWordsAndPictureLeaveTheScreenAsItWas) {
    // The only file shipped: the start needs it to go on to the loads, which then find neither
    // words nor picture.
    asset("UserDetails.xml", "<UserDetails/>", true);
    loadSplash();
    ASSERT_TRUE(stepUntil([] { return Log::contains("NET (((((((((((((((((((((((((    = False"); }));
    auto notFound = [] {
        size_t n = 0;
        for (const auto& l : Log::since(0)) n += l.text.rfind("filenotfound", 0) == 0;
        return n;
    };
    // The reads finish on worker threads: on a busy machine the second may come frames later.
    EXPECT_TRUE(stepUntil([&] { return notFound() >= 2; }, 3000));
    // Leaves time for a repeated log line or a late change on screen before the exact count of 2
    // is checked.
    frames(120);
    EXPECT_EQ(at("Word").GetComponent<Text>()->text, "scene text");
    EXPECT_FALSE(at("Disclaimer").activeSelf());
    EXPECT_EQ(notFound(), 2u) << "words and disclaimer each log once";
    EXPECT_FALSE(at("HomeAd").activeSelf()) << "offline hides the home-ad panel";
    EXPECT_GT(secondsUntilScene("MainMenu"), 20.0f) << "still moves on";
}

TEST_F(StartupTest, TheWaitCanBeMovedAndStandsStillAtTimeScaleZero) {
    shipContent();
    loadSplash();
    frames(1);
    // Adds to the wait, it does not replace it: 26 + 5 = 31, with the one frame already run added
    // back below.
    splash().setnextscentimer(5);
    EXPECT_NEAR(secondsUntilScene("MainMenu") + kFrame, 31.0f, 0.05f);

    // Time scale 0 stands the countdown still.
    freshRun();
    loadSplash();
    frames(1);
    Time::setTimeScale(0);
    frames(120);
    // Only the one frame run before the stop was counted; the 120 frames at scale 0 added nothing.
    EXPECT_FLOAT_EQ(splash().time, 1 * kFrame);
    // Set back so that the stopped clock does not carry over.
    Time::setTimeScale(1);
}

TEST_F(StartupTest, StartAppStartWritesItsIdAndReportsTheSaver) {
    shipContent();
    OrvAdSdk::AdIDs::StartAppID = "sa-123";
    loadSplash();
    frames(1);
    splash().ShowStartFun();
    // The two steps bracket the delay: nothing has started just before 1.4 seconds, and ten frames
    // later it has.
    frames(int(1.4f / kFrame));
    EXPECT_FALSE(Brisaltlocal::StartAppCalled);
    frames(10);
    EXPECT_TRUE(Brisaltlocal::StartAppCalled);
    EXPECT_EQ(Prefs::GetString("StartAppID"), "sa-123");
    EXPECT_TRUE(StartApp::initialized);
    EXPECT_TRUE(Log::contains("FalseBrisaltlocal.admanagercreated=========================="));
}

// The second case reuses the first one's package, so its missing picture is made up for by the
// file already cached; the order of the two matters.
TEST_F(StartupTest, HouseAdIconIsCachedOnlyWhenItDecodes) {
    shipContent();
    picture(assets + "/icon.png", 4, 4);
    asset("broken.png", "not a picture");
    loadSplash();
    frames(1);
    struct Case { const char* package; const char* url; int counted; bool cached; };
    for (auto c : {Case{"com.a.good", "icon.png", 1, true}, Case{"com.a.good", "missing.png", 1, true},
                   Case{"com.a.broken", "broken.png", 0, false}, Case{"../evil", "icon.png", 0, false}}) {
        SCOPED_TRACE(c.package);
        // Reset each round, so the expected count is for one case and not a running sum.
        splash().iterateicon = 0;
        splash().tempaddpackage = c.package;
        splash().url = c.url;
        splash().StartSequence("Temp_atbackend_GetAddPackage");
        frames(1);
        stepUntil([] { return false; }, 30);
        EXPECT_EQ(splash().iterateicon, c.counted);
        // For "../evil" the path leads out of the data folder, so this also checks that nothing
        // was written beside it.
        EXPECT_EQ(Files::exists(data + "/" + c.package + ".png"), c.cached);
    }
}

}  // namespace rt::test
