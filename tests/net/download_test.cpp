// Downloads against a local web server and the assets folder: kinds, failures with their
// texts, bounds (timeouts, size caps, refused addresses) and cancellation, all finishing
// on the main loop.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/files/files.h"
#include "platform/media/image_codec.h"
#include "platform/net/download.h"
#include "platform/net/web_library.h"

// The tests start Download requests, pump Engine::frame until they report done, and then check
// result, error text and HTTP status. One World, built by the first fixture SetUp and kept until
// process exit, owns a temporary tree holding the same sample files in a web folder and an assets
// folder, so both routes can be compared. Its python3 web server is spawned by the first url()
// call and lives on for later tests. Addresses that must be refused or hang use raw loopback
// sockets from boundSocket instead. Engine::reset runs before and after each test, so scenes and
// their requests do not carry over.
extern char** environ;

using namespace rt;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Parent folders are created first, because names such as sub/inner.txt point into folders that do
// not exist yet.
void writeFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
void writeFile(const fs::path& p, const std::string& s) { writeFile(p, std::vector<uint8_t>(s.begin(), s.end())); }

// Builds a 3 x 2 GIF in memory: the first frame is all palette index 0 (red), the second all index
// 1 (blue). The decoder test relies on this size, frame count and order.
std::vector<uint8_t> twoFrameGif() {
    std::vector<uint8_t> out;
    int err = 0;
    // giflib hands each chunk to the callback, which finds the vector through UserData. The vector
    // must therefore outlive the handle, and the callback returns n because giflib treats a
    // smaller count as a write error.
    GifFileType* g = EGifOpen(&out, [](GifFileType* f, const GifByteType* d, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(f->UserData);
        v->insert(v->end(), d, d + n);
        return n;
    }, &err);
    GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    // The version has to be chosen before the screen descriptor, since that call writes the file
    // header.
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, 3, 2, 8, 0, map);
    // giflib has taken its own copy of the palette by now, so this one can go before the frames
    // are written.
    GifFreeMapObject(map);
    for (GifPixelType index : {0, 1}) {
        EGifPutImageDesc(g, 0, 0, 3, 2, false, nullptr);
        // One row in a single colour, put twice below because the image is two rows high.
        GifPixelType line[3] = {index, index, index};
        EGifPutLine(g, line, 3);
        EGifPutLine(g, line, 3);
    }
    // Closing writes the trailer and frees the handle, so the bytes are complete only after this
    // call.
    EGifCloseFile(g, &err);
    return out;
}

// A port nobody listens on (bound, then closed), or a socket that listens and never answers.
int boundSocket(bool listening, int& port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address is still 0, which asks the kernel for a free one; getsockname then
    // reads back which it chose. The caller owns the returned descriptor and must close it.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    // Without any accept call the kernel still completes handshakes into this queue, so a client
    // connects and then waits for an answer that does not come.
    if (listening) listen(s, 16);
    return s;
}

bool canConnect(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// The served folder and the assets folder, and the web server started on first use.
struct World {
    // The process id keeps test processes running at the same time out of each other's folders.
    // root must stay declared before web and assets, which are initialised from it.
    fs::path root = fs::temp_directory_path() / ("rt-net-test-" + std::to_string(getpid()));
    fs::path web = root / "web";
    fs::path assets = root / "assets";
    // 0 means not started: url() starts the server on that value and the destructor skips the
    // kill.
    pid_t server = 0;
    int port = 0;

    World() {
        fs::create_directories(web);
        Texture pic;
        // Four RGBA pixels for a 2 x 2 picture. The last one, at bytes 12 to 15, is half
        // transparent, so a decoder that drops or alters alpha is noticed.
        std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128};
        std::vector<uint8_t> png;
        encodePng(rgba.data(), 2, 2, png);
        for (const fs::path& dir : {web, assets}) {
            writeFile(dir / "hello.txt", std::string("loading\nwords\n"));
            writeFile(dir / "pic.png", png);
            writeFile(dir / "anim.gif", twoFrameGif());
            // A picture by name but HTML by content, which makes the transfer succeed and the
            // decoding fail.
            writeFile(dir / "fake.png", std::string("<html>not a picture</html>"));
            writeFile(dir / "sub" / "inner.txt", std::string("inner"));
        }
        // 8 x 1048576 + 1 = 8388609 bytes, one more than the picture limit of 8388608 that the
        // failure test expects.
        writeFile(web / "big.png", std::vector<uint8_t>((size_t(8) << 20) + 1, 0x89));
        // This file really exists one level above the assets folder, so an address that climbs out
        // to it must fail by refusal and not because nothing is there.
        writeFile(root / "outside.txt", std::string("secret"));
        Files::setAssetsDir(assets.string());
    }
    ~World() {
        // The server is stopped and reaped before its folder is removed; waitpid also avoids
        // leaving a zombie.
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string url(const std::string& name) {
        if (!server) startServer();
        return "http://127.0.0.1:" + std::to_string(port) + "/" + name;
    }
    // Returns void because the ASSERT macros leave the function with a plain return.
    void startServer() {
        int s = boundSocket(false, port);
        close(s);
        // Named strings keep the c_str() pointers in argv valid until the spawn.
        const std::string dir = web.string(), p = std::to_string(port);
        const char* argv[] = {"python3", "-m", "http.server", "--bind", "127.0.0.1", "--directory", dir.c_str(), p.c_str(), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The server's output and request log go to /dev/null, so they do not mix with the test
        // report.
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawnp(&server, "python3", &fa, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        // The spawn returns before python listens, so the port is probed about every 20 ms for up
        // to ten seconds.
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (!canConnect(port) && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(canConnect(port)) << "the test web server did not start";
    }
};

World& world() {
    static World w;
    return w;
}

// Frames until the request is done or the deadline passes.
bool runUntilDone(const Download& d, double seconds = 10) {
    // The deadline is in real time, while each frame advances the engine by a fixed 1/60 s. The
    // short sleep gives the download workers time to run instead of spinning.
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!d.done() && Clock::now() < until) {
        Engine::frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return d.done();
}

struct NetTest : ::testing::Test {
    void SetUp() override {
        // Called for its side effect: the assets folder must be set even for tests that ask for no
        // web address.
        world();
        Engine::reset();
        Log::setStderr(false);
    }
    void TearDown() override {
        Engine::reset();
        Log::setStderr(true);
    }
};

class Asker : public Component {
public:
    // Held as a member because dropping the last reference cancels the request; the wait condition
    // below also reads it through this.
    std::shared_ptr<Download> d;
    std::string got;
    // The address is taken by value, since the coroutine can outlive the caller's argument.
    Sequence fetch(std::string address) {
        d = Download::start(std::move(address), DownloadOptions::text().askedBy(*this));
        co_await until([this] { return d->done(); });
        // got stays empty until the download ends, and the waiting test uses that as its sign of
        // progress. A fetch of an empty file would therefore look unfinished.
        got = d->ok() ? d->text() : "filenotfound" + d->error();
    }
};

}  // namespace

TEST_F(NetTest, AssetsFolderReadsFinishOnTheMainLoop) {
    // An empty error means success is expected; otherwise it is a part of the message that must
    // appear.
    struct Case { std::string address; std::string text; std::string error; };
    const std::string assets = Files::assetsDir();
    // With an assets path starting in a slash, the second address has three slashes after the
    // scheme and the third has four, and both must work. sub/../../outside.txt goes one level down
    // and two up, so it ends outside the folder although it starts inside.
    const Case cases[] = {
        {"hello.txt", "loading\nwords\n", ""},
        {"file://" + assets + "/hello.txt", "loading\nwords\n", ""},
        {"file:///" + assets + "/sub/inner.txt", "inner", ""},
        {"sub/./inner.txt", "inner", ""},
        {"missing.txt", "", "Couldn't open file"},
        {"../outside.txt", "", "refused"},
        {"sub/../../outside.txt", "", "refused"},
        {assets + "/../outside.txt", "", "refused"},
        {"file:///etc/hostname", "", "outside the assets folder"},
        {"ftp://127.0.0.1/hello.txt", "", "unsupported address scheme"},
        {"javascript:alert(1)", "", "unsupported address scheme"},
        {"", "", "empty address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto d = Download::start(c.address, DownloadOptions::text());
        // Time for a worker to finish the read while no frame runs, so that the check below tests
        // the handover and not a slow disk.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(d->done()) << "results are handed over at the start of a frame only";
        ASSERT_TRUE(runUntilDone(*d));
        EXPECT_EQ(d->ok(), c.error.empty()) << d->error();
        EXPECT_EQ(d->text(), c.text);
        if (!c.error.empty()) {
            EXPECT_NE(d->error().find(c.error), std::string::npos) << d->error();
        }
        EXPECT_EQ(d->status(), 0);
    }
    EXPECT_EQ(Download::inFlight(), 0u);
}

TEST_F(NetTest, EveryKindOverHttpAndFromTheAssetsFolder) {
    for (bool web : {true, false}) {
        SCOPED_TRACE(web ? "web" : "assets");
        // The same name becomes a server address or a path relative to the assets folder, so one
        // set of checks covers both routes.
        auto at = [&](const char* n) { return web ? world().url(n) : std::string(n); };
        auto text = Download::start(at("hello.txt"), DownloadOptions::text());
        auto bytes = Download::start(at("sub/inner.txt"), DownloadOptions::bytes());
        auto pic = Download::start(at("pic.png"), DownloadOptions::picture());
        auto gif = Download::start(at("anim.gif"), DownloadOptions::gif());
        // All four requests are already started before the first wait, so they are in flight
        // together.
        for (auto* d : {&text, &bytes, &pic, &gif}) {
            ASSERT_TRUE(runUntilDone(**d));
            ASSERT_TRUE((*d)->ok()) << (*d)->address() << ": " << (*d)->error();
            EXPECT_EQ((*d)->status(), web ? 200 : 0);
        }
        EXPECT_EQ(text->text(), "loading\nwords\n");
        EXPECT_EQ(std::string(bytes->bytes().begin(), bytes->bytes().end()), "inner");
        const Texture& t = pic->picture();
        ASSERT_EQ(t.width, 2);
        ASSERT_EQ(t.height, 2);
        EXPECT_EQ(std::vector<uint8_t>(t.rgba.begin() + 12, t.rgba.end()), (std::vector<uint8_t>{9, 9, 9, 128}));
        EXPECT_EQ(pic->bytes().size(), fs::file_size(world().web / "pic.png")) << "the body stays for the cache";
        const GifImage& g = gif->gif();
        EXPECT_EQ(g.width, 3);
        ASSERT_EQ(g.frames.size(), 2u);
        EXPECT_EQ(g.frames[1].texture.rgba[2], 255) << "second frame is blue";
    }
}

// libcurl is loaded by the first web address, not at start: without it (here a file that is
// not there) web downloads fail with the reason, logged once, and files still load.
TEST_F(NetTest, WithoutLibcurlWebAddressesFailWithTheReasonAndFilesStillLoad) {
    // Looks for the library among the files mapped into this process, which needs Linux's /proc.
    auto mapped = [] {
        std::ifstream maps("/proc/self/maps");
        return std::string(std::istreambuf_iterator<char>(maps), {}).find("libcurl") != std::string::npos;
    };
    auto file = Download::start("hello.txt", DownloadOptions::text());
    ASSERT_TRUE(runUntilDone(*file));
    EXPECT_TRUE(file->ok());
    // Other tests in the same process may have loaded libcurl earlier, so the check runs only if
    // the filter names this test.
    if (::testing::FLAGS_gtest_filter.find(test_info_->name()) != std::string::npos) {  // alone in its process
        EXPECT_FALSE(mapped()) << "a run without web addresses never loads libcurl";
    }
    setWebLibraryFile("libcurl-not-here.so.4");
    const uint64_t logged = Log::nextSeq();
    // Two rounds, because the second failure must still carry the reason in its error while adding
    // no further log line.
    for (int i = 0; i < 2; ++i) {
        auto d = Download::start(world().url("hello.txt"), DownloadOptions::text());
        ASSERT_TRUE(runUntilDone(*d));
        EXPECT_FALSE(d->ok());
        EXPECT_NE(d->error().find("web downloads need libcurl-not-here.so.4, which cannot be loaded"), std::string::npos) << d->error();
        auto again = Download::start("sub/inner.txt", DownloadOptions::text());
        ASSERT_TRUE(runUntilDone(*again));
        EXPECT_EQ(again->text(), "inner");
    }
    int lines = 0;
    for (const Log::Line& l : Log::since(logged)) lines += l.text.find("libcurl-not-here") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // Naming the real library again must bring web downloads back in the same process: an earlier
    // failed load is not final.
    setWebLibraryFile("libcurl.so.4");
    auto web = Download::start(world().url("hello.txt"), DownloadOptions::text());
    ASSERT_TRUE(runUntilDone(*web));
    EXPECT_EQ(web->text(), "loading\nwords\n") << web->error();
    EXPECT_TRUE(mapped());
}

TEST_F(NetTest, FailuresCarryTheirErrorText) {
    int refusedPort = 0;
    close(boundSocket(false, refusedPort));
    int silentPort = 0;
    int silent = boundSocket(true, silentPort);  // accepts connections, never answers
    struct Case { std::string address; DownloadOptions options; std::string error; long status; };
    DownloadOptions smallText = DownloadOptions::text();
    // hello.txt is 14 bytes long, so a cap of 5 fails it over HTTP and from the folder alike.
    smallText.maxBytes = 5;
    const Case cases[] = {
        {world().url("nothing-here.png"), DownloadOptions::picture(), "The requested URL returned error: 404", 404},
        {world().url("fake.png"), DownloadOptions::picture(), "bad picture: not a PNG or JPG", 200},
        {"fake.png", DownloadOptions::picture(), "bad picture", 0},
        {world().url("hello.txt"), DownloadOptions::gif(), "bad GIF: not a GIF", 200},
        {world().url("big.png"), DownloadOptions::picture(), "response larger than 8388608 bytes", 200},
        {world().url("hello.txt"), smallText, "response larger than 5 bytes", 200},
        {"hello.txt", smallText, "response larger than 5 bytes", 0},
        {"http://127.0.0.1:" + std::to_string(refusedPort) + "/x", DownloadOptions::text(), "Failed to connect", 0},
        {"http://127.0.0.1:" + std::to_string(silentPort) + "/x", DownloadOptions::text().withTimeouts(1, 0.5f),
         "Operation timed out after", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto t0 = Clock::now();
        auto d = Download::start(c.address, c.options);
        ASSERT_TRUE(runUntilDone(*d));
        // Tighter than the ten seconds runUntilDone allows, so a request that ignores its timeouts
        // fails here.
        EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5));
        EXPECT_FALSE(d->ok());
        EXPECT_NE(d->error().find(c.error), std::string::npos) << d->error();
        // Status 0 in a case means it is not compared.
        if (c.status) {
            EXPECT_EQ(d->status(), c.status);
        }
        // Errors starting with "bad" come from decoding after a complete transfer, so the body may
        // remain there. Refused, oversized and timed-out transfers must leave it empty.
        EXPECT_TRUE(d->bytes().empty() || c.error.rfind("bad", 0) == 0) << "a failed transfer keeps no body";
        EXPECT_EQ(d->picture().width, 0);
        EXPECT_TRUE(d->gif().frames.empty());
    }
    // Closed only after the loop; earlier, the last case would be refused instead of timing out.
    close(silent);
}

TEST_F(NetTest, CancelledByCallerSceneOwnerOrRelease) {
    int port = 0;
    int silent = boundSocket(true, port);
    const std::string hang = "http://127.0.0.1:" + std::to_string(port) + "/slow";
    // The 20 s limit is far beyond the waits in this test, so a request that ends early was
    // cancelled and did not time out.
    auto slow = [&] { return DownloadOptions::text().withTimeouts(5, 20); };

    auto byCaller = Download::start(hang, slow());
    byCaller->cancel();
    // The caller's own cancel takes effect at once, with no frame in between.
    EXPECT_TRUE(byCaller->done());
    EXPECT_EQ(byCaller->error(), "cancelled");

    GameObject* o = GameObject::Create("asker");
    Registry::add<Asker>("NetAsker");
    auto* owner = o->AddComponent<Asker>();
    auto byOwner = Download::start(hang, slow().askedBy(*owner));
    GameObject* other = GameObject::Create("other");
    // The scene is set directly and no component is named, so this request depends on the scene
    // alone and must survive the destruction of the other request's owner.
    auto byScene = Download::start(hang, [&] { auto op = slow(); op.scene = other->scene(); return op; }());
    Engine::frame(1.0f / 60);
    EXPECT_FALSE(byOwner->done());
    GameObject::Destroy(o);
    Engine::frame(1.0f / 60);  // destroyed at the end of this frame
    Engine::frame(1.0f / 60);  // noticed at the start of the next
    EXPECT_TRUE(byOwner->done());
    EXPECT_EQ(byOwner->error(), "cancelled");
    EXPECT_FALSE(byScene->done());
    Engine::reset();  // unloads every scene
    EXPECT_TRUE(byScene->done());
    EXPECT_EQ(byScene->error(), "cancelled");

    // Requests nobody holds are cancelled too: a hanging request on every worker, all dropped,
    // must free the workers for the next request.
    std::vector<std::shared_ptr<Download>> held;
    // One hanging request for each worker fills the pool, so the file request below can finish
    // only if dropped requests release their workers.
    for (size_t i = 0; i < Download::kWorkers; ++i) held.push_back(Download::start(hang, slow()));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the workers are inside their transfers
    held.clear();
    auto after = Download::start("hello.txt", DownloadOptions::text());
    const auto t0 = Clock::now();
    ASSERT_TRUE(runUntilDone(*after, 5));
    EXPECT_TRUE(after->ok()) << after->error();
    // Well below the 20 s limit, which rules out that the workers became free through timeouts.
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(3));
    EXPECT_EQ(Download::inFlight(), 0u);
    close(silent);
}

TEST_F(NetTest, SequenceWaitsForItsDownload) {
    Registry::add<Asker>("NetAsker");
    auto* a = GameObject::Create("asker")->AddComponent<Asker>();
    // Two sequences wait at the same time, one to succeed and one to fail, so each must resume on
    // its own download.
    auto* b = GameObject::Create("asker2")->AddComponent<Asker>();
    a->StartSequence(a->fetch(world().url("hello.txt")));
    b->StartSequence(b->fetch("missing.txt"));
    const auto until = Clock::now() + std::chrono::seconds(10);
    while ((a->got.empty() || b->got.empty()) && Clock::now() < until) Engine::frame(1.0f / 60);
    EXPECT_EQ(a->got, "loading\nwords\n");
    // Compared as a prefix, because the error may go on after these words.
    EXPECT_EQ(b->got.rfind("filenotfoundCouldn't open file", 0), 0u) << b->got;
}
