// The game as a process: it refuses to run invisibly without a display, and a stop signal
// ends a headless or driven run as the quit from play does (quit steps run, progress kept, exit 0).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "tests/support/game_process.h"

extern char** environ;

namespace rt::test {
namespace {

// riot-titan with `args`, the display variables removed and XDG folders inside `dir`; its
// stderr goes to dir/stderr. Returns the process id.
pid_t spawnGame(const std::string& dir, std::vector<std::string> args) {
    args.insert(args.begin(), std::string(RT_BINARY_DIR) + "/bin/riot-titan");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        bool drop = false;
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_"}) drop |= v.rfind(name, 0) == 0;
        if (!drop) env.push_back(v);
    }
    for (const char* x : {"XDG_STATE_HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME="}) env.push_back(x + dir + "/xdg");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, (dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

int exitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    return {std::istreambuf_iterator<char>(f), {}};
}

// What the quit steps leave in the store: the gameplay manager's mark.
Json storedMark(const std::string& dir) {
    Game g(dir);
    return g.ok({{"cmd", "prefs"}, {"key", "InventoryStoredToLoad"}})["value"];
}

TEST(GameProcess, WithoutADisplayItSaysSoInOneLineUnlessToldToRunHeadless) {
    struct Case { std::vector<std::string> args; int code; };
    for (const Case& c : {Case{{}, 1}, Case{{"--windowed"}, 1}, Case{{"--headless", "--seconds", "0.05"}, 0}}) {
        std::string dir = freshDir("nodisplay");
        std::vector<std::string> args = c.args;
        for (const char* a : {"--data-dir", dir.c_str(), "--assets-dir", RT_SOURCE_DIR "/tests/app/content"}) args.push_back(a);
        SCOPED_TRACE(c.args.empty() ? "no option" : c.args[0]);
        EXPECT_EQ(exitCode(spawnGame(dir, args)), c.code);
        std::string err = slurp(dir + "/stderr");
        if (c.code) EXPECT_EQ(err, "riot-titan: no display (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless or --driver\n");
        else EXPECT_EQ(err.find("no display"), std::string::npos) << err;
    }
}

TEST(GameProcess, AStopSignalEndsAHeadlessOrDrivenRunAsAQuitDoes) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        // The headless loop, a mission in play.
        std::string dir = freshDir("stop-headless");
        pid_t pid = spawnGame(dir, {"--headless", "--mission", "1", "--data-dir", dir, "--assets-dir", RT_SOURCE_DIR "/content"});
        for (int i = 0; i < 200 && slurp(dir + "/stderr").find("scene: loaded 'Scene 6'") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(pid, sig);
        EXPECT_EQ(exitCode(pid), 0) << slurp(dir + "/stderr");
        EXPECT_NE(slurp(dir + "/stderr").find("stopping on"), std::string::npos);
        EXPECT_EQ(storedMark(dir), 1) << "the quit steps ran and the store kept them";

        // The driver, waiting on its input.
        std::string dir2 = freshDir("stop-driver");
        {
            Game g(dir2, {}, "content");
            g.ok({{"cmd", "load"}, {"scene", "Scene 6"}});
            g.signal(sig);
            EXPECT_EQ(g.waitExit(), 0);
        }
        EXPECT_EQ(storedMark(dir2), 1);
    }
}

// The driver's quit from play is the game's own quit: the run ends with 0 and the next run of
// the same data folder finds the gameplay manager's mark.
TEST(GameProcess, QuittingFromPlayEndsTheRunAndTheNextFindsTheMark) {
    const std::string dir = freshDir("quit");
    {
        Game g(dir, {}, "content");
        g.ok({{"cmd", "prefs"}, {"key", "Tank1"}, {"value", 1}});  // as mission selection leaves it
        g.loadMission(0);
        g.skipOpening();
        g.tap("UiCanvas/PlayButton");
        g.ok({{"cmd", "quit"}});
        EXPECT_EQ(g.waitExit(), 0);
    }
    EXPECT_EQ(storedMark(dir), 1);
}

}  // namespace
}  // namespace rt::test
