// The driver client of the tests: a running riot-titan --driver in its own process, spoken to
// over pipes, with the requests the tests make every day.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rt::test {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// A running riot-titan --driver with pipes on stdin and stdout.
class Game {
public:
    // contentDir: a folder under the source tree ("tests/app/content" or "content").
    // prefix: a command the game runs under (looked up on PATH), e.g. {"unshare", ...}.
    explicit Game(const std::string& dataDir, std::vector<std::string> extra = {}, std::string contentDir = "tests/app/content",
                  std::vector<std::string> prefix = {}) {
        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            close(in[1]);
            close(out[0]);
            std::vector<std::string> args = prefix;
            for (std::string a : {std::string(RT_BINARY_DIR) + "/bin/riot-titan", std::string("--driver"), std::string("--assets-dir"),
                                  std::string(RT_SOURCE_DIR) + "/" + contentDir, std::string("--data-dir"), dataDir})
                args.push_back(a);
            for (auto& e : extra) args.push_back(e);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            setenv("XDG_STATE_HOME", (dataDir + "/state").c_str(), 1);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Game() {
        if (to_) fclose(to_);
        if (from_) fclose(from_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Json send(const std::string& line) {
        fprintf(to_, "%s\n", line.c_str());
        fflush(to_);
        char* buf = nullptr;
        size_t cap = 0;
        ssize_t n = getline(&buf, &cap, from_);
        std::string s = n > 0 ? std::string(buf, size_t(n)) : std::string();
        free(buf);
        if (s.empty()) return Json{{"ok", false}, {"error", "no reply (game exited?)"}};
        return Json::parse(s);
    }
    Json send(const Json& j) { return send(j.dump()); }
    Json ok(const Json& j) {
        Json r = send(j);
        EXPECT_TRUE(r.value("ok", false)) << j.dump() << " -> " << r.dump();
        return r;
    }
    std::string error(const Json& j) {
        Json r = send(j);
        EXPECT_FALSE(r.value("ok", true)) << j.dump() << " -> " << r.dump();
        return r.value("error", "");
    }
    // The everyday requests; each is expected to succeed.
    bool on(const std::string& path) { return ok({{"cmd", "find"}, {"path", path}})["activeInHierarchy"].get<bool>(); }
    // A component's field ("" for the component's own value where it has one, e.g. a Text's text).
    Json get(const std::string& path, const std::string& component, const std::string& field = "") {
        Json req{{"cmd", "get"}, {"path", path}, {"component", component}};
        if (!field.empty()) req["field"] = field;
        return ok(req)["value"];
    }
    void call(const std::string& path, const std::string& component, const std::string& method) {
        ok({{"cmd", "call"}, {"path", path}, {"component", component}, {"method", method}});
    }
    void tap(const std::string& path) { ok({{"cmd", "tap"}, {"path", path}}); }
    Json run(double seconds) { return ok({{"cmd", "run"}, {"seconds", seconds}}); }
    Json step(int frames) { return ok({{"cmd", "step"}, {"frames", frames}}); }
    Json scene() { return ok({{"cmd", "scene"}}); }
    double timeScale() { return ok({{"cmd", "time"}})["timeScale"].get<double>(); }
    Json pref(const std::string& key) { return ok({{"cmd", "prefs"}, {"key", key}})["value"]; }
    Json staticValue(const std::string& name) { return ok({{"cmd", "static"}, {"name", name}})["value"]; }
    void setStatic(const std::string& name, const Json& value) { ok({{"cmd", "static"}, {"name", name}, {"value", value}}); }
    // The gameplay scene on mission index `mission` (0 is mission 1), as mission selection loads it.
    void loadMission(int mission) {
        setStatic("GlobalScripts.CurrLevelIndex", mission);
        ok({{"cmd", "load"}, {"scene", "Scene 6"}});
    }
    // Steps until no cut-scene has the screen (at most `limit` seconds of real time); the real
    // seconds that took. `skipping` holds Space through it, as a player skipping it.
    double throughCutScene(double limit = 60, bool skipping = false) {
        const char* shot = "UiCanvas/UIPanel/CutSceneSkip/SkipPrompt";
        if (skipping) ok({{"cmd", "key"}, {"key", "Space"}, {"action", "down"}});
        const double start = ok({{"cmd", "time"}})["unscaledTime"].get<double>();
        Json r = step(2);
        while (on(shot) && r["unscaledTime"].get<double>() - start < limit) r = step(6);
        if (skipping) {
            ok({{"cmd", "key"}, {"key", "Space"}, {"action", "up"}});
            step(1);
        }
        return r["unscaledTime"].get<double>() - start;
    }
    // The opening skipped: START and the HUD come when it ends.
    void skipOpening() { throughCutScene(60, true); }
    int heroHp() { return get("Player", "HealthManager", "hp").get<int>(); }
    // Log lines of the run so far that hold `text`.
    int logCount(const std::string& text) {
        int n = 0;
        const Json reply = ok({{"cmd", "log"}, {"since", 0}});
        for (auto& l : reply["lines"]) n += l.get<std::string>().find(text) != std::string::npos;
        return n;
    }
    bool logHas(const std::string& text) { return logCount(text) > 0; }
    bool piloted() { return logHas("autopilot: on"); }  // the executable runs the autopilot

    int waitExit() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void signal(int sig) { kill(pid_, sig); }
    void killHard() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// An empty data folder of this test process; each call gives another, the same name or not.
// They are removed when the process ends (its games are gone by then), so runs leave no
// screenshots or saves behind in the temporary folder.
inline std::string freshDir(const std::string& name) {
    struct Made {
        std::vector<std::string> dirs;
        ~Made() {
            std::error_code ignored;
            for (const auto& d : dirs) fs::remove_all(d, ignored);
        }
    };
    static Made made;
    std::string d = (fs::temp_directory_path() /
                     ("rt-driver-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(made.dirs.size() + 1))).string();
    fs::remove_all(d);
    fs::create_directories(d);
    made.dirs.push_back(d);
    return d;
}

}  // namespace rt::test
