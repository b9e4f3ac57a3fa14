// Starts and first loads of the game as a player or a tester meets them: the game binary beside
// this one is started through its driver, headless and windowed (SDL's offscreen driver), on
// the menu and straight into "Scene 6", and timed from the start of the process to the reply to
// its first frame; then the first load of "Scene 6" through the driver. Several runs each, and
// the same start for bench_bare_gl (a bare SDL2+GL program beside this one), the anchor.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Game {
    pid_t pid = -1;
    FILE* in = nullptr;   // its stdin
    FILE* out = nullptr;  // its stdout
};

Game spawn(const std::string& bin, const std::vector<std::string>& args, bool windowed) {
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) return {};
    Game g;
    g.pid = fork();
    if (g.pid == 0) {
        dup2(toGame[0], 0);
        dup2(fromGame[1], 1);
        if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), 2);  // its log lines
        close(toGame[1]);
        close(fromGame[0]);
        if (windowed) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::vector<char*> argv{const_cast<char*>(bin.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    g.in = fdopen(toGame[1], "w");
    g.out = fdopen(fromGame[0], "r");
    return g;
}

// Sends one request and waits for its reply line; false when the game went away.
bool ask(Game& g, const char* request) {
    std::fprintf(g.in, "%s\n", request);
    std::fflush(g.in);
    char line[4096];
    return std::fgets(line, sizeof line, g.out) != nullptr;
}

void finish(Game& g) {
    ask(g, "{\"cmd\":\"quit\"}");
    std::fclose(g.in);
    std::fclose(g.out);
    int status = 0;
    waitpid(g.pid, &status, 0);
}

struct Run { double firstFrame, load; };

// Start to the reply to one frame; with load, then the first load of "Scene 6" and its first frame.
Run once(const std::string& bin, bool windowed, bool intoMission, bool load) {
    std::vector<std::string> args{"--driver", "--data-dir", "/tmp/bench_start_data"};
    if (windowed) args.push_back("--windowed");
    if (intoMission) args.insert(args.end(), {"--scene", "Scene 6"});
    const auto t0 = Clock::now();
    Game g = spawn(bin, args, windowed);
    Run r{-1, -1};
    if (g.pid <= 0 || !ask(g, "{\"cmd\":\"step\",\"frames\":1}")) return r;
    r.firstFrame = ms(t0, Clock::now());
    if (load) {
        const auto l0 = Clock::now();
        if (ask(g, "{\"cmd\":\"load\",\"scene\":\"Scene 6\"}")) r.load = ms(l0, Clock::now());
    }
    finish(g);
    return r;
}

std::string median3(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char b[96];
    std::snprintf(b, sizeof b, "%6.1f / %6.1f / %6.1f ms", v.front(), v[v.size() / 2], v.back());
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = 0;
    std::string bin = std::string(self);
    bin = bin.substr(0, bin.rfind('/')) + "/riot-titan";
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("%s, %d runs each (min / median / max)\n", bin.c_str(), runs);
    // The anchor: a bare SDL2 program with a GL context and a sound device, to its first frame.
    const std::string bare = bin.substr(0, bin.rfind('/')) + "/bench_bare_gl";
    std::vector<double> anchor;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        Game g = spawn(bare, {"5"}, true);
        char line[256];
        if (g.pid > 0 && std::fgets(line, sizeof line, g.out)) anchor.push_back(ms(t0, Clock::now()));
        if (g.pid > 0) {
            while (std::fgets(line, sizeof line, g.out)) {
            }
            std::fclose(g.in);
            std::fclose(g.out);
            waitpid(g.pid, nullptr, 0);
        }
    }
    if (!anchor.empty()) std::printf("  anchor   a bare SDL2+GL program       start to first frame %s\n", median3(anchor).c_str());
    for (bool windowed : {false, true})
        for (bool mission : {false, true}) {
            std::vector<double> first, load;
            for (int i = 0; i < runs; ++i) {
                Run r = once(bin, windowed, mission, !mission);
                first.push_back(r.firstFrame);
                if (r.load >= 0) load.push_back(r.load);
            }
            std::printf("  %-8s %-22s start to first frame %s", windowed ? "windowed" : "headless",
                        mission ? "straight into Scene 6" : "on the menu", median3(first).c_str());
            if (!load.empty()) std::printf(" | then the first load of Scene 6 %s", median3(load).c_str());
            std::printf("\n");
        }
    return 0;
}
