// The progress store: typed reads with defaults, absent versus empty, persistence across
// opens, damaged files set aside, and writes that survive the process being killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/core/log.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs.h"

namespace fs = std::filesystem;
using rt::Prefs;

namespace {

// Owns a scratch folder for one test. Stores opened in it should be closed before it goes out of
// scope, as its destructor deletes everything inside.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "rt-prefs-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string db() const { return (path / Prefs::kFileName).string(); }
};

// Finds the damaged stores that were set aside, by file name prefix: rfind with position 0 matches
// only at the start of the name.
std::vector<std::string> brokenFiles(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.db.broken-", 0) == 0) out.push_back(e.path().filename().string());
    return out;
}

// Reads raw bytes, so contents can be compared exactly. A file that cannot be opened gives an
// empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Works on the file directly through SQLite, past the store's own code, to plant contents the
// store would not write itself.
void sql(const std::string& path, const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

// Both backends keep the same contract; each case runs on each.
class PrefsContract : public testing::TestWithParam<bool> {
protected:
    TempDir dir;
    // The parameter picks the backend: true opens a SQLite file, false uses memory.
    void SetUp() override {
        if (GetParam())
            ASSERT_TRUE(Prefs::openFile(dir.db()));
        else
            Prefs::useMemory();
    }
    // Runs before the fixture's members are destroyed, so the file is closed before its folder is
    // removed.
    void TearDown() override { Prefs::close(); }
};

TEST_P(PrefsContract, ReadsGiveStoredValueOrDefault) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    Prefs::SetInt("coins", 250);
    Prefs::SetInt("low", kMin);
    Prefs::SetInt("high", kMax);
    Prefs::SetInt("zero", 0);
    Prefs::SetString("GameId", "abc_1");
    Prefs::SetString("empty", "");
    // The length is given because the text holds a zero byte, where a plain literal would end: 3
    // bytes for the first character, then space, a, zero and b make 7.
    Prefs::SetString("utf8", std::string("\xe5\xb8\xa7 a\0b", 7));

    struct IntCase { const char* key; int32_t def; int32_t want; };
    for (auto c : {IntCase{"coins", 7, 250}, IntCase{"low", 7, kMin}, IntCase{"high", 7, kMax}, IntCase{"zero", 7, 0},
                   IntCase{"missing", 0, 0}, IntCase{"missing", -5, -5},
                   IntCase{"GameId", 9, 9}, IntCase{"empty", 9, 9}}) {  // a string under the key: the default
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetInt(c.key, c.def), c.want);
    }
    EXPECT_EQ(Prefs::GetInt("missing"), 0);

    struct StrCase { const char* key; const char* def; std::string want; };
    for (auto c : {StrCase{"GameId", "d", "abc_1"}, StrCase{"empty", "d", ""}, StrCase{"utf8", "d", std::string("\xe5\xb8\xa7 a\0b", 7)},
                   StrCase{"missing", "d", "d"}, StrCase{"coins", "d", "d"}}) {  // an int under the key: the default
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetString(c.key, c.def), c.want);
    }
    EXPECT_EQ(Prefs::GetString("missing"), "");
}

TEST_P(PrefsContract, AbsentIsNotEmpty) {
    Prefs::SetString("empty", "");
    Prefs::SetInt("zero", 0);
    EXPECT_EQ(Prefs::FindString("empty"), std::optional<std::string>(""));
    EXPECT_EQ(Prefs::FindInt("zero"), std::optional<int32_t>(0));
    EXPECT_EQ(Prefs::FindString("missing"), std::nullopt);
    EXPECT_EQ(Prefs::FindInt("missing"), std::nullopt);
    // Find gives no value both for an absent key and for one of the other type; HasKey tells the
    // two apart.
    EXPECT_EQ(Prefs::FindInt("empty"), std::nullopt);  // held, but not as an int
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_TRUE(Prefs::HasKey("zero"));
    EXPECT_FALSE(Prefs::HasKey("missing"));
}

TEST_P(PrefsContract, WriteReplacesValueAndType) {
    Prefs::SetInt("k", 1);
    Prefs::SetInt("k", 2);
    EXPECT_EQ(Prefs::GetInt("k"), 2);
    Prefs::SetString("k", "two");
    // The string took the place of the int, so a key holds one value of one type at a time.
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "two");
    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
}

TEST_P(PrefsContract, AllListsEveryKeyWithItsType) {
    Prefs::SetString("b", "x");
    Prefs::SetInt("a", 3);
    Prefs::SetInt("c", -1);
    // Written as b, a, c but expected in key order. Each entry also carries its type, so an int
    // and a string never compare equal.
    std::vector<rt::PrefEntry> want{{"a", 3}, {"b", std::string("x")}, {"c", -1}};
    EXPECT_EQ(Prefs::all(), want);
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::all().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefsContract, testing::Bool(),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(PrefsFile, ValuesAndTypesOutliveTheConnection) {
    TempDir dir;
    ASSERT_TRUE(Prefs::openFile(dir.db()));
    Prefs::SetInt("Tank1", 4);
    Prefs::SetString("GameId", "g1");
    Prefs::SetString("gone", "x");
    // The deletion has to reach the file too, or the key would come back on reopening.
    Prefs::DeleteKey("gone");
    Prefs::close();

    // Takes the folder instead of the file path and must arrive at the same file that was opened
    // above.
    ASSERT_TRUE(Prefs::openIn(dir.path.string()));
    std::vector<rt::PrefEntry> want{{"GameId", std::string("g1")}, {"Tank1", 4}};
    EXPECT_EQ(Prefs::all(), want);
    Prefs::close();
    EXPECT_TRUE(brokenFiles(dir.path).empty());
}

TEST(PrefsFile, ForeignValuesReadSafely) {
    // Rows written by another tool: an int beyond 32 bits saturates, a real reads as absent.
    TempDir dir;
    // The value column has no declared type, so SQLite keeps each value as the type it was
    // inserted with. 9000000000 is above the 32-bit maximum of 2147483647.
    sql(dir.db(),
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES('big', 9000000000), ('small', -9000000000), ('real', 1.5), ('text', 'hi');");
    ASSERT_TRUE(Prefs::openFile(dir.db()));
    EXPECT_EQ(Prefs::GetInt("big"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Prefs::GetInt("small"), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(Prefs::HasKey("real"));
    EXPECT_EQ(Prefs::GetString("text"), "hi");
    Prefs::close();
}

TEST(PrefsFile, DamagedFileIsKeptAsideAndAFreshStoreUsed) {
    struct Case { const char* name; std::function<void(const std::string&)> damage; };
    // A fixed formula makes the same bytes on every run: 7, 138, then 269 & 255 = 13, and so on.
    auto garbage = [](const std::string& path) {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 3000; ++i) out.put(char((i * 131 + 7) & 0xff));
    };
    auto tornPages = [](const std::string& path) {
        // A real store of several pages, every page after the first overwritten.
        {
            // The inner scope closes the store before its bytes are read and overwritten. The 300
            // values of 100 characters come to 30,000 bytes, enough to pass the size check below.
            auto db = rt::SqlitePrefs::open(path);
            ASSERT_TRUE(db);
            for (int i = 0; i < 300; ++i) db->set("key" + std::to_string(i), std::string(100, 'v'));
        }
        std::string bytes = slurp(path);
        ASSERT_GT(bytes.size(), 3 * 4096u);
        // The first 4096 bytes stay intact, so the file still starts like a real database and the
        // damage lies deeper in.
        std::fill(bytes.begin() + 4096, bytes.end(), '\xab');
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    // A sound SQLite file whose table of the expected name has other columns, so a check of the
    // file format alone would accept it.
    auto foreignTable = [](const std::string& path) { sql(path, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);"); };

    for (const Case& c : {Case{"garbage", garbage}, Case{"torn pages", tornPages}, Case{"foreign table", foreignTable}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.damage(dir.db());
        std::string damaged = slurp(dir.db());
        // Marks the place in the log, so a warning from an earlier case cannot satisfy the check
        // below.
        uint64_t seq = rt::Log::nextSeq();

        ASSERT_TRUE(Prefs::openFile(dir.db()));
        auto aside = brokenFiles(dir.path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(slurp(dir.path / aside[0]) == damaged);  // kept byte for byte
        bool warned = false;
        // The warning must name the file that was set aside, so a reader of the log can find it.
        for (auto& l : rt::Log::since(seq)) warned |= l.level == rt::LogLevel::Warning && l.text.find(aside[0]) != std::string::npos;
        EXPECT_TRUE(warned);

        EXPECT_TRUE(Prefs::all().empty());
        Prefs::SetInt("coins", 100);
        Prefs::close();
        ASSERT_TRUE(Prefs::openFile(dir.db()));
        EXPECT_EQ(Prefs::GetInt("coins"), 100);
        EXPECT_EQ(brokenFiles(dir.path).size(), 1u);  // the fresh store is sound: nothing more set aside
        Prefs::close();
    }
}

TEST(PrefsFile, UnopenableStoreFallsBackToMemoryAndMovesNothing) {
    TempDir dir;
    // A plain file stands where the path needs a folder, so no database can be created below it.
    std::ofstream(dir.path / "file") << "not a folder";
    std::string path = (dir.path / "file" / Prefs::kFileName).string();
    // False means that nothing will be kept on disk, not that the store is unusable: the calls
    // below go to memory.
    EXPECT_FALSE(Prefs::openFile(path));
    Prefs::SetInt("coins", 5);  // the run goes on, in memory
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
    EXPECT_EQ(Prefs::backend().location(), ":memory:");
    EXPECT_EQ(slurp(dir.path / "file"), "not a folder");
    Prefs::close();
}

// A child writes through Prefs and reports each write that returned; the parent kills it
// with SIGKILL mid-stream. Every reported write must be found on reopening.
TEST(PrefsFile, AcknowledgedWritesSurviveKill) {
    TempDir dir;
    // The folder is shared by all rounds, so each later round opens a store whose last writer was
    // killed.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // No store is open in the parent at this point. The child opens its own, since a SQLite
        // connection must not be carried across a fork.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            rt::Log::setStderr(false);
            // Ends the child at once, without running the test program's exit handlers a second
            // time.
            if (!Prefs::openFile(dir.db())) _exit(2);
            for (int i = 0;; ++i) {
                // The value holds the round, so one left by an earlier round cannot pass: round 2,
                // key 7 gives 200007.
                Prefs::SetInt("k" + std::to_string(i), round * 100000 + i);
                Prefs::SetString("s" + std::to_string(i), "v" + std::to_string(round));
                char ack = 1;
                // Sent only after both writes have returned, so one byte stands for a finished
                // pair.
                if (write(fds[1], &ack, 1) != 1) _exit(3);
            }
        }
        // With the parent's copy of the write end closed, read returns 0 if the child dies early;
        // otherwise it would wait forever.
        close(fds[1]);
        int acked = 0;
        const int target = 5 + round * 40;
        char buf[256];
        while (acked < target) {
            ssize_t n = read(fds[0], buf, sizeof buf);
            ASSERT_GT(n, 0) << "the writer stopped early";
            // One read may bring many acknowledgements, so the count can pass the target. Every
            // one read is checked later.
            acked += int(n);
        }
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, and its file locks with it, before the store is
        // opened again.
        waitpid(pid, &status, 0);
        close(fds[0]);
        // Confirms that the signal ended the child, and not one of its own error exits.
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(Prefs::openFile(dir.db()));
        for (int i = 0; i < acked; ++i) {
            ASSERT_EQ(Prefs::GetInt("k" + std::to_string(i)), round * 100000 + i) << "write " << i << " of " << acked;
            ASSERT_EQ(Prefs::GetString("s" + std::to_string(i)), "v" + std::to_string(round));
        }
        Prefs::close();
        EXPECT_TRUE(brokenFiles(dir.path).empty());
    }
}
