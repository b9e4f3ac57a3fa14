// Folders, reads, atomic writes and the checks on names that come from outside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/files/names.h"

namespace fs = std::filesystem;
using rt::Files;

namespace {

// Owns one scratch folder for the length of a test. The destructor removes the whole tree, so
// files a test leaves behind need no clean-up of their own.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the template
        // has to live in a writable string rather than be passed as a temporary or a literal.
        std::string tmpl = (fs::temp_directory_path() / "rt-files-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Restores an environment variable when the test ends.
struct EnvGuard {
    std::string name;
    std::optional<std::string> old;
    // `old` stays empty when the variable was not set at all. The destructor can then tell "unset"
    // from "set to an empty string" and unset the variable instead of leaving it empty.
    explicit EnvGuard(std::string n) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) old = v;
    }
    ~EnvGuard() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
    void set(const char* v) const { v ? setenv(name.c_str(), v, 1) : unsetenv(name.c_str()); }
};

}  // namespace

TEST(Names, PackageNames) {
    struct Case { std::string name; bool valid; };
    // Every dot-separated part must be non-empty and begin with an ASCII letter, so "x._y" and
    // "com.1a" fail on their second part, while a single part such as "a" is enough. Length is
    // bounded too: 255 characters pass, 256 do not. The NUL case passes its length of 5
    // explicitly, as the literal would otherwise end at "com".
    for (const Case& c : {Case{"com.example.game", true}, Case{"a", true}, Case{"A1_b.c2", true}, Case{"x._y", false},
                          Case{std::string(255, 'a'), true}, Case{std::string(256, 'a'), false},
                          Case{"", false}, Case{"1com.a", false}, Case{"com.1a", false}, Case{"_com", false},
                          Case{"com..a", false}, Case{".com", false}, Case{"com.", false}, Case{"com/a", false},
                          Case{"../a", false}, Case{"com.a&x=1", false}, Case{"com-a", false}, Case{"com a", false},
                          Case{std::string("com\0a", 5), false}, Case{"\xc3\xa9t\xc3\xa9", false}}) {
        SCOPED_TRACE(rt::printableName(c.name));
        EXPECT_EQ(rt::isValidPackageName(c.name), c.valid);
    }
}

TEST(Names, GameIds) {
    struct Case { std::string id; bool valid; };
    // Unlike a package name, an id may be empty, may begin with a digit or a dash and may hold no
    // dot. Refusing dots and both kinds of slash means that an accepted id cannot name another
    // folder.
    for (const Case& c : {Case{"", true}, Case{"abc", true}, Case{"A-9_z", true}, Case{"-", true},
                          Case{"a/b", false}, Case{"..", false}, Case{"a.b", false}, Case{"a b", false},
                          Case{std::string("a\0", 2), false}, Case{"a\\b", false}}) {
        SCOPED_TRACE(rt::printableName(c.id));
        EXPECT_EQ(rt::isValidGameId(c.id), c.valid);
    }
}

TEST(Names, PrintableEscapesWhatALogLineMustNotCarry) {
    // The six bytes are a, newline, b, NUL, 0x7f and a backslash. The backslash is escaped as
    // well, so a name that literally holds the text \x0a cannot be mistaken for an escaped
    // newline.
    EXPECT_EQ(rt::printableName(std::string("a\nb\0\x7f\\", 6)), "a\\x0ab\\x00\\x7f\\x5c");
    // Long names are cut to 200 characters before the dots are added, which makes 203 in all.
    EXPECT_EQ(rt::printableName(std::string(300, 'x')), std::string(200, 'x') + "...");
}

TEST(SafeJoin, KeepsNamesInsideTheFolder) {
    TempDir dir;
    std::string base = dir.path.string();
    struct Case { std::string name; std::optional<std::string> want; };
    // Accepted names come back tidied: "./a.png" loses its dot part and "a//b/" its spare slashes.
    // A part that is exactly ".." is refused even where the result would stay inside, as in
    // "a/../b", but "..." and "..a" are ordinary names. Names that reduce to the folder itself,
    // such as "." and "./", are refused, and one part may be 255 bytes long but not 256.
    for (const Case& c : {Case{"a.png", "a.png"}, Case{"sub/a.png", "sub/a.png"}, Case{"./a.png", "a.png"},
                          Case{"a//b/", "a/b"}, Case{"...", "..."}, Case{"..a", "..a"}, Case{"a..b", "a..b"},
                          Case{"gameUserDetails.xml", "gameUserDetails.xml"}, Case{std::string(255, 'n'), std::string(255, 'n')},
                          // refused
                          Case{"", {}}, Case{"/etc/passwd", {}}, Case{"..", {}}, Case{"../x", {}}, Case{"a/../../x", {}},
                          Case{"a/..", {}}, Case{"a/../b", {}}, Case{"..\\x", {}}, Case{"a\\b", {}}, Case{".", {}}, Case{"./", {}},
                          Case{std::string("a\0b", 3), {}}, Case{"a\nb", {}}, Case{"a\x7f", {}}, Case{std::string(256, 'n'), {}}}) {
        SCOPED_TRACE(rt::printableName(c.name));
        auto got = Files::safeJoin(base, c.name);
        if (c.want)
            EXPECT_EQ(got, base + "/" + *c.want);
        else
            EXPECT_EQ(got, std::nullopt);
    }
    // A slash at the end of the base is not doubled, and an empty base is refused, since joining
    // to it would give a path from the root or from the working folder.
    EXPECT_EQ(Files::safeJoin(base + "/", "a"), base + "/a");
    EXPECT_EQ(Files::safeJoin("", "a"), std::nullopt);
}

// The name check alone cannot catch these: "out/x.gif" is harmless as text and leaves the folder
// only once the link is followed.
TEST(SafeJoin, RefusesLinksThatLeadOut) {
    TempDir dir, outside;
    fs::create_directory(dir.path / "in");
    fs::create_directory_symlink(outside.path, dir.path / "out");
    fs::create_directory_symlink(dir.path / "in", dir.path / "alias");
    fs::create_symlink("/etc/passwd", dir.path / "pw");
    // Taken before the calls, so that since(seq) sees only the lines they log.
    uint64_t seq = rt::Log::nextSeq();
    EXPECT_EQ(Files::safeJoin(dir.path.string(), "out/x.gif"), std::nullopt);
    EXPECT_EQ(Files::safeJoin(dir.path.string(), "pw"), std::nullopt);
    // The link stays within the folder, so it is allowed. The path comes back as asked for, with
    // "alias" in it and not the link's target "in".
    EXPECT_EQ(Files::safeJoin(dir.path.string(), "alias/x.gif"), dir / "alias/x.gif");
    EXPECT_EQ(rt::Log::since(seq).size(), 2u);  // one line per refusal
}

TEST(Files, ReadGivesTheBytesOrNone) {
    TempDir dir;
    // Ten bytes with line endings, a NUL and 0xff among them: a read in text mode, or one that
    // stops at the NUL, would give something else. The length is passed because the literal would
    // otherwise be cut at the NUL.
    std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
    std::ofstream(dir / "a.bin", std::ios::binary) << bytes;
    auto got = Files::readFile(dir / "a.bin");
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(got->begin(), got->end()), bytes);
    EXPECT_EQ(Files::readText(dir / "a.bin"), bytes);

    uint64_t seq = rt::Log::nextSeq();
    EXPECT_EQ(Files::readFile(dir / "missing"), std::nullopt);
    EXPECT_EQ(Files::readFile(dir / "missing/below"), std::nullopt);
    EXPECT_TRUE(rt::Log::since(seq).empty());  // missing files are the caller's to report
    EXPECT_EQ(Files::readText(dir.path.string()), std::nullopt);       // a folder
    // A file over the bound gives none, not its first nine bytes. This refusal and the one for the
    // folder above make up the two log lines counted below.
    EXPECT_EQ(Files::readText(dir / "a.bin", 9), std::nullopt);        // over the bound
    EXPECT_EQ(Files::readText(dir / "a.bin", 10), bytes);              // at the bound
    EXPECT_EQ(rt::Log::since(seq).size(), 2u);
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
    TempDir dir;
    std::string path = dir / "cache/gif/frames.txt";  // folders made on the way
    ASSERT_TRUE(Files::writeFileAtomic(path, "first"));
    // The seventh byte is a NUL, so the check below also shows that the length comes from the
    // string and not from a terminator.
    ASSERT_TRUE(Files::writeFileAtomic(path, std::string("second\0", 7)));
    EXPECT_EQ(Files::readText(path), std::string("second\0", 7));
    EXPECT_EQ(Files::listDir(dir / "cache/gif"), std::vector<std::string>{"frames.txt"});

    // A target that cannot be replaced keeps what it holds and leaves nothing behind.
    fs::create_directories(dir.path / "cache/busy/x");
    // "busy" is a folder with something in it, so a file cannot be renamed over it and the write
    // fails at its last step. The listing below would show a temporary left beside it.
    EXPECT_FALSE(Files::writeFileAtomic(dir / "cache/busy", "data"));
    EXPECT_TRUE(Files::isDirectory(dir / "cache/busy"));
    EXPECT_EQ(Files::listDir(dir / "cache"), (std::vector<std::string>{"busy", "gif"}));
}

// A writer killed at any moment leaves the old file or the new one, never a mix.
TEST(Files, AtomicWriteSurvivesKill) {
    TempDir dir;
    std::string path = dir / "pic.png";
    // One mebibyte, large enough for a kill to have a fair chance of landing inside a write.
    const size_t size = 1 << 20;
    ASSERT_TRUE(Files::writeFileAtomic(path, std::string(size, 'A')));
    for (int round = 0; round < 10; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child writes without end and sends one byte after each finished write. It leaves
            // by _exit or by the kill, never by returning, as returning would run the TempDir
            // destructor and delete the parent's folder.
            close(fds[0]);
            std::string a(size, 'A'), b(size, 'B');
            for (int i = 0;; ++i) {
                // Even steps write B and odd steps A, so neighbouring writes differ in every byte
                // and a half-replaced file cannot pass for a whole one.
                if (!Files::writeFileAtomic(path, i % 2 ? a : b)) _exit(2);
                char ack = 1;
                if (write(fds[1], &ack, 1) != 1) _exit(3);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes read
        // return 0 and fail the test instead of blocking for ever.
        close(fds[1]);
        char ack;
        // Round 0 waits for 2 finished writes and round 9 for 11, so the kill falls after the
        // child has replaced the file at least twice.
        for (int i = 0; i < 2 + round; ++i) ASSERT_EQ(read(fds[0], &ack, 1), 1);
        usleep(useconds_t(round * 250));  // land the kill at different points of the next write
        kill(pid, SIGKILL);
        // Waiting for the child to be gone means that nothing can still change the file while it
        // is read below.
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        auto got = Files::readText(path);
        ASSERT_TRUE(got);
        ASSERT_EQ(got->size(), size);
        // The first byte decides which whole file is expected. Comparing inside EXPECT_TRUE keeps
        // a failure from printing two strings of a mebibyte each.
        EXPECT_TRUE(*got == std::string(size, got->front())) << "a mixed file after round " << round;
    }
}

TEST(Files, FolderHelpers) {
    TempDir dir;
    EXPECT_TRUE(Files::makeDirs(dir / "a/b/c"));
    EXPECT_TRUE(Files::makeDirs(dir / "a/b/c"));  // already there
    std::ofstream(dir / "a/z.txt") << "z";
    std::ofstream(dir / "a/m.txt") << "m";
    // Entries come back sorted by name, folders and files together, and without their path.
    EXPECT_EQ(Files::listDir(dir / "a"), (std::vector<std::string>{"b", "m.txt", "z.txt"}));
    EXPECT_TRUE(Files::listDir(dir / "none").empty());
    EXPECT_FALSE(Files::makeDirs(dir / "a/z.txt/sub"));  // a file is in the way
    EXPECT_TRUE(Files::exists(dir / "a/m.txt"));
    EXPECT_TRUE(Files::removeFile(dir / "a/m.txt"));
    EXPECT_TRUE(Files::removeFile(dir / "a/m.txt"));  // nothing left: still done
    EXPECT_FALSE(Files::exists(dir / "a/m.txt"));
}

TEST(Files, UserFoldersFollowXdgThenHome) {
    // All four variables are guarded, since the test sets or clears each group it reads and later
    // tests share the same process environment.
    EnvGuard home("HOME"), data("XDG_DATA_HOME"), config("XDG_CONFIG_HOME"), state("XDG_STATE_HOME");
    home.set("/home/player");
    struct Case { const char* value; const char* dataWant; };
    // Only an absolute value is used. Unset, empty and relative values all fall back to the folder
    // under HOME, and a slash at the end of the value is not doubled.
    for (auto c : {Case{"/srv/data/", "/srv/data/riot-titan"}, Case{nullptr, "/home/player/.local/share/riot-titan"},
                   Case{"", "/home/player/.local/share/riot-titan"}, Case{"relative/dir", "/home/player/.local/share/riot-titan"}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        data.set(c.value);
        EXPECT_EQ(Files::xdgDataDir(), c.dataWant);
    }
    config.set(nullptr);
    state.set("/run/state");
    EXPECT_EQ(Files::xdgConfigDir(), "/home/player/.config/riot-titan");
    EXPECT_EQ(Files::xdgStateDir(), "/run/state/riot-titan");
}
