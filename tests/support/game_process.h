// A running riot-titan --driver in its own process, spoken to over pipes.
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

inline std::string freshDir(const char* name) {
    std::string d = (fs::temp_directory_path() / ("rt-driver-" + std::string(name) + "-" + std::to_string(getpid()))).string();
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

}  // namespace rt::test
