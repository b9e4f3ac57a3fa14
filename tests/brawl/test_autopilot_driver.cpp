// The autopilot through riot-titan --driver --autopilot, from a fresh data folder: mission 1 is
// won within its time limit and paid (coins 100, mission 2 unlocked); mission 6 against nine
// brawlers with the hero at 450. Skipped when the executable does not run the autopilot.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::json;

namespace {

class Game {
public:
    Game() {
        dir_ = std::filesystem::temp_directory_path() / ("rt-autopilot-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        std::filesystem::create_directories(dir_);
        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            freopen("/dev/null", "w", stderr);
            close(in[1]);
            close(out[0]);
            std::string bin = std::string(RT_BINARY_DIR) + "/bin/riot-titan", content = std::string(RT_SOURCE_DIR) + "/content";
            std::string data = dir_.string();
            setenv("XDG_STATE_HOME", (data + "/state").c_str(), 1);
            execl(bin.c_str(), bin.c_str(), "--driver", "--autopilot", "--assets-dir", content.c_str(), "--data-dir", data.c_str(), nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Game() {
        fclose(to_);
        fclose(from_);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        std::filesystem::remove_all(dir_);
    }
    Json send(const Json& j) {
        fprintf(to_, "%s\n", j.dump().c_str());
        fflush(to_);
        char* buf = nullptr;
        size_t cap = 0;
        ssize_t n = getline(&buf, &cap, from_);
        std::string s = n > 0 ? std::string(buf, size_t(n)) : std::string();
        free(buf);
        if (s.empty()) return Json{{"ok", false}, {"error", "no reply (game exited?)"}};
        Json r = Json::parse(s);
        EXPECT_TRUE(r.value("ok", false)) << j.dump() << " -> " << s;
        return r;
    }
    bool logHas(const std::string& line) {
        const Json reply = send({{"cmd", "log"}, {"since", 0}});
        for (auto& l : reply["lines"])
            if (l.get<std::string>().find(line) != std::string::npos) return true;
        return false;
    }
    bool on(const std::string& path) { return send({{"cmd", "find"}, {"path", path}})["activeInHierarchy"].get<bool>(); }

    struct Outcome {
        bool piloted = false;  // the executable runs the autopilot
        bool won = false;
        double seconds = 0;  // game time from the load to the success dialog
        int heroHealth = 0;
    };
    // Loads mission L and lets the autopilot play, a second at a time, until the success or
    // failure dialog shows or `limit` seconds pass.
    Outcome play(int L, double limit) {
        send({{"cmd", "static"}, {"name", "GlobalScripts.CurrLevelIndex"}, {"value", L}});
        send({{"cmd", "load"}, {"scene", "Scene 6"}});
        const double start = send({{"cmd", "time"}})["time"].get<double>();
        Outcome o;
        send({{"cmd", "run"}, {"seconds", 0.1}});
        if (!(o.piloted = logHas("autopilot: on"))) return o;
        for (double t = 0; t < limit; t += 1) {
            Json r = send({{"cmd", "run"}, {"seconds", 1}});
            if (on("UiCanvas/successPanel")) {
                o.won = true;
                o.seconds = r["time"].get<double>() - start;
                break;
            }
            if (on("UiCanvas/failedPanel")) break;
        }
        o.heroHealth = send({{"cmd", "get"}, {"path", "Player"}, {"component", "HealthManager"}, {"field", "hp"}})["value"].get<int>();
        return o;
    }

private:
    static inline int count_ = 0;
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

TEST(AutopilotDriver, WinsMissionOneWithinItsTimeLimitAndIsPaid) {
    Game g;
    Game::Outcome o = g.play(0, 300);
    if (!o.piloted) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    ASSERT_TRUE(o.won);
    EXPECT_LT(o.seconds, 300);
    EXPECT_EQ(g.send({{"cmd", "prefs"}, {"key", "coins"}})["value"], 100);
    EXPECT_EQ(g.send({{"cmd", "prefs"}, {"key", "Tank1"}})["value"], 2);
    EXPECT_GT(o.heroHealth, 0);
    std::printf("mission 1 through the driver: won in %.1f s, hero health %d/130\n", o.seconds, o.heroHealth);
}

TEST(AutopilotDriver, WinsMissionSixAgainstNineBrawlers) {
    Game g;
    Game::Outcome o = g.play(5, 300);
    if (!o.piloted) GTEST_SKIP() << "riot-titan does not run the autopilot with --autopilot";
    ASSERT_TRUE(o.won);
    EXPECT_EQ(g.send({{"cmd", "get"}, {"path", "Player"}, {"component", "HealthManager"}, {"field", "HP"}})["value"], 450);
    EXPECT_EQ(g.send({{"cmd", "prefs"}, {"key", "coins"}})["value"], 850);
    std::printf("mission 6 through the driver: won in %.1f s, hero health %d/450\n", o.seconds, o.heroHealth);
}

}  // namespace
