// The host activity stand-in: calls logged and recorded, failure mode, the "Qudao"
// answer on the next frame, and the URL opener's checks.
#include <gtest/gtest.h>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/host/host.h"
#include "platform/host/url.h"

using rt::Host;
using rt::Log;

namespace {

// Stands in for the main menu: counts the answers it receives.
class QudaoReceiver final : public rt::Component {
public:
    // Raised once per delivered answer, so a test can tell a missing answer (0) from a doubled
    // one.
    int answers = 0;
    void Qudao_CallBack() { ++answers; }
    static void describe(rt::Describe<QudaoReceiver>& d) { d.handler<&QudaoReceiver::Qudao_CallBack>("Qudao_CallBack"); }
};

// Host, Engine and Log are used through static calls, so their state outlives a test. The fixture
// resets Host and Engine on both sides of each test to keep calls, failure mode and scene objects
// from leaking into the next.
class HostTest : public testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the registry entry is wanted once per process; the
        // static flag survives between fixture instances and skips the repeat.
        static bool registered = false;
        if (!registered) rt::Registry::add<QudaoReceiver>("QudaoReceiver");
        registered = true;
        rt::Engine::reset();
        Host::reset();
        // Cleared last, so that anything the resets log is gone before a test compares the lines
        // from Log::since(0).
        Log::clear();
    }
    void TearDown() override {
        Host::reset();
        rt::Engine::reset();
    }
    // The default name matches the one the tests hand to setAnswerQudao; the answer finds its
    // target by that name. The tests don't delete the returned pointer.
    QudaoReceiver* menu(const char* name = "MainMenu") { return rt::GameObject::Create(name)->AddComponent<QudaoReceiver>(); }
};

}  // namespace

TEST_F(HostTest, CallsAreLoggedAndRecordedAndFailuresReported) {
    EXPECT_TRUE(Host::Call("ShowAD"));
    Host::setFailing(true);
    EXPECT_FALSE(Host::Call("KeFu"));
    Host::setFailing(false);
    EXPECT_TRUE(Host::Call("ChaPing"));

    // The failed KeFu is recorded too: the list holds what was asked for, not what succeeded.
    EXPECT_EQ(Host::calls(), (std::vector<std::string>{"ShowAD", "KeFu", "ChaPing"}));
    std::vector<std::string> lines;
    for (auto& l : Log::since(0)) lines.push_back(l.text);
    // A failing call writes two lines, the usual one first and then the failure, so three calls
    // give four lines.
    EXPECT_EQ(lines, (std::vector<std::string>{"host: ShowAD", "host: KeFu", "host: KeFu failed", "host: ChaPing"}));
    Host::clearCalls();
    EXPECT_TRUE(Host::calls().empty());
}

TEST_F(HostTest, QudaoIsAnsweredOnTheNextFrameOncePerCall) {
    QudaoReceiver* receiver = menu();
    Host::setAnswerQudao("MainMenu");
    Host::Call("Qudao");
    Host::Call("Qudao");
    Host::Call("ShowAD");  // other methods are not answered
    EXPECT_EQ(receiver->answers, 0);  // never inside the call
    rt::Engine::frame(1.0f / 60);
    EXPECT_EQ(receiver->answers, 2);
    // Three further frames show that an answer is used up on delivery and not repeated.
    rt::Engine::runFrames(3);
    EXPECT_EQ(receiver->answers, 2);
}

TEST_F(HostTest, QudaoGoesUnansweredWhenFailingUnsetOrTargetMissing) {
    QudaoReceiver* receiver = menu();
    // Three ways to get no answer are tried in turn: no target set, a target set but the host
    // failing, and a working host whose target doesn't exist.
    Host::Call("Qudao");  // no answer set up
    Host::setAnswerQudao("MainMenu");
    Host::setFailing(true);
    Host::Call("Qudao");
    rt::Engine::runFrames(2);
    EXPECT_EQ(receiver->answers, 0);

    Host::setFailing(false);
    Host::setAnswerQudao("NoSuchObject");
    Host::Call("Qudao");
    rt::Engine::runFrames(1);
    EXPECT_EQ(receiver->answers, 0);
    EXPECT_TRUE(Log::contains("host: no active object \"NoSuchObject\" to answer Qudao"));
    // The missing target is reported in the log, but not at error level.
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST(Url, OnlySoundMarketAndWebUrlsOpen) {
    struct Case { std::string url; bool ok; };
    // Accepted cases come first, including the highest port, 65535. In the NUL case the explicit
    // length 15 is 14 visible characters plus the NUL, which a plain literal would cut off. The
    // last case is 14 + 2040 = 2054 characters, refused for its length alone.
    for (const Case& c : {Case{"market://details?id=com.example.game", true}, Case{"https://example.com", true},
                          Case{"HTTP://Example.com:8080/a/b?x=1&y=%20#top", true}, Case{"http://127.0.0.1:65535/", true},
                          Case{"http://[::1]:80/x", true}, Case{"https://a-b.example.org/p(1)~'!*,;=", true},
                          // refused
                          Case{"", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"intent://x", false}, Case{"market:details?id=a", false}, Case{"https:/x.com", false},
                          Case{"https://", false}, Case{"https:///path", false}, Case{"https://user@evil.com/", false},
                          Case{"https://x.com:99999/", false}, Case{"https://x.com:/", false}, Case{"https://x.com:8a/", false},
                          Case{"https://x.com/a b", false}, Case{"https://x.com/\n", false}, Case{std::string("https://x.com/\0", 15), false},
                          Case{"https://x.com/%zz", false}, Case{"https://x.com/%2", false}, Case{"https://x.com/<script>", false},
                          Case{"https://x.com/\"", false}, Case{"https://caf\xc3\xa9.com/", false}, Case{"https://-x.com/", false},
                          Case{"market://details:80?id=a", false}, Case{"https://x.com/" + std::string(2040, 'a'), false}}) {
        // Clipped to 60 characters so that a failure on the 2054-character URL stays readable.
        SCOPED_TRACE(c.url.substr(0, 60));
        EXPECT_EQ(rt::isOpenableUrl(c.url), c.ok);
    }
}

TEST_F(HostTest, OpenUrlLogsWhatOpensAndRefusesTheRest) {
    EXPECT_TRUE(Host::OpenURL("https://example.com/privacy"));
    EXPECT_FALSE(Host::OpenURL("file:///etc/passwd"));
    // The ESC byte would start a terminal control sequence if it were echoed raw, hence the search
    // for it in the log below.
    EXPECT_FALSE(Host::OpenURL("https://x.com/\x1b[2J"));
    EXPECT_TRUE(Host::OpenStorePage("com.example.game"));
    // An id containing & would add a second query parameter to the market URL, so it is refused,
    // not opened in altered form.
    EXPECT_FALSE(Host::OpenStorePage("com.x&id=evil"));
    EXPECT_FALSE(Host::OpenStorePage(""));

    EXPECT_EQ(Host::openedUrls(), (std::vector<std::string>{"https://example.com/privacy", "market://details?id=com.example.game"}));
    EXPECT_TRUE(Log::contains("open url: https://example.com/privacy"));
    EXPECT_TRUE(Log::contains("open url: market://details?id=com.example.game"));
    size_t refusals = 0;
    for (auto& l : Log::since(0)) {
        // The comparison is a bool, adding 1 for a warning and 0 otherwise.
        refusals += l.level == rt::LogLevel::Warning;
        EXPECT_EQ(l.text.find('\x1b'), std::string::npos) << "control characters reach the log";
    }
    // Two refused OpenURL calls and two refused OpenStorePage calls, one warning each.
    EXPECT_EQ(refusals, 4u);
}

TEST(Url, PercentEncodeKeepsOnlyUnreserved) {
    EXPECT_EQ(rt::percentEncode("com.example_game-1~"), "com.example_game-1~");
    // Encoding works byte by byte with uppercase hex: the two UTF-8 bytes of the accented letter
    // become %C3%A9, and a space becomes %20, not a plus sign.
    EXPECT_EQ(rt::percentEncode("a b&c=d/\xc3\xa9"), "a%20b%26c%3Dd%2F%C3%A9");
}
