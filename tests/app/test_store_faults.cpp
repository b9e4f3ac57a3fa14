// The progress store through the game when its file is not what it should be: a folder
// the game cannot write, a folder or a FIFO standing at the store's name, a symbolic link.
// Progress is shown where it can be read, never lost once acknowledged, and a write that
// does not reach the disk is answered as failed.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/game_process.h"

using namespace rt::test;

namespace {

// A store holding 1234 coins, written by the game itself.
void seedCoins(const std::string& dir) {
    Game g(dir);
    g.ok({{"cmd", "prefs"}, {"key", "coins"}, {"value", 1234}});
    g.ok({{"cmd", "quit"}});
    EXPECT_EQ(g.waitExit(), 0);
}

std::vector<std::string> setAside(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.db.broken-", 0) == 0 && e.path().filename().string().find("-wal") == std::string::npos)
            out.push_back(e.path().string());
    return out;
}

}  // namespace

// Root ignores permission bits, so the folder is made read-only the way the kernel enforces
// for everyone: a read-only bind mount in a user and mount namespace of the game's own.
TEST(StoreFaults, AReadOnlyDataFolderShowsProgressAndRefusesEveryWrite) {
    if (std::system("unshare -rm sh -c 'mount -t tmpfs none /mnt && mount -o remount,ro /mnt' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "cannot make a read-only folder here: no user and mount namespaces (unshare -rm)";
    std::string dir = freshDir("store-ro");
    seedCoins(dir);
    std::string mountRo = "mount --bind " + dir + " " + dir + " && mount -o remount,bind,ro " + dir + " && exec \"$@\"";
    {
        Game g(dir, {}, "tests/app/content", {"unshare", "-rm", "sh", "-c", mountRo, "sh"});
        EXPECT_EQ(g.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], 1234) << "the player sees their progress";
        for (int v : {5, 6}) {
            Json r = g.send(Json{{"cmd", "prefs"}, {"key", "coins"}, {"value", v}});
            EXPECT_EQ(r["ok"], false) << r.dump();
            EXPECT_NE(r.value("error", "").find("cannot be saved"), std::string::npos) << r.dump();
        }
        EXPECT_EQ(g.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], 6) << "this run still sees what it wrote";
        g.ok({{"cmd", "step"}, {"frames", 3}});
        EXPECT_EQ(g.logCount("progress cannot be saved this run"), 1) << "the player is told once";
        g.ok({{"cmd", "quit"}});
    }
    Game again(dir);
    EXPECT_EQ(again.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], 1234) << "the file is as it was";
}

TEST(StoreFaults, AFolderOrFifoAtTheStoreIsSetAsideAndWritesLast) {
    for (const char* kind : {"folder", "fifo"}) {
        SCOPED_TRACE(kind);
        std::string dir = freshDir(kind);
        std::string db = dir + "/prefs.db";
        if (std::string(kind) == "folder") fs::create_directory(db);
        else ASSERT_EQ(mkfifo(db.c_str(), 0600), 0);
        {
            Game g(dir);
            g.ok({{"cmd", "prefs"}, {"key", "coins"}, {"value", 77}});
            EXPECT_TRUE(g.logHas("not a sound store")) << "the log says what was found and where it went";
            g.ok({{"cmd", "quit"}});
        }
        ASSERT_EQ(setAside(dir).size(), 1u);
        EXPECT_EQ(fs::is_directory(setAside(dir)[0]), std::string(kind) == "folder") << "set aside as found";
        Game again(dir);
        EXPECT_EQ(again.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], 77) << "an acknowledged write lasts";
    }
}

TEST(StoreFaults, ASymlinkedStoreIsNotFollowed) {
    std::string dir = freshDir("symlink"), outside = freshDir("symlink-target");
    for (bool targetExists : {false, true}) {
        SCOPED_TRACE(targetExists);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string target = outside + "/elsewhere.db";
        fs::remove(target);
        if (targetExists) std::ofstream(target) << "someone else's file";
        fs::create_symlink(target, dir + "/prefs.db");
        {
            Game g(dir);
            g.ok({{"cmd", "prefs"}, {"key", "coins"}, {"value", 9}});
            EXPECT_TRUE(g.logHas("symbolic link")) << "the refusal is logged";
            g.ok({{"cmd", "quit"}});
        }
        if (targetExists) {
            std::ifstream in(target);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "someone else's file");
        } else {
            EXPECT_FALSE(fs::exists(target)) << "nothing written through the link";
        }
        EXPECT_EQ(fs::directory_iterator(outside) == fs::directory_iterator(), !targetExists);
        EXPECT_FALSE(fs::is_symlink(dir + "/prefs.db")) << "a fresh store took its place";
        ASSERT_EQ(setAside(dir).size(), 1u);
        EXPECT_TRUE(fs::is_symlink(setAside(dir)[0])) << "the link itself set aside";
        Game again(dir);
        EXPECT_EQ(again.ok({{"cmd", "prefs"}, {"key", "coins"}})["value"], 9);
    }
}
