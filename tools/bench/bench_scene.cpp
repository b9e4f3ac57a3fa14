// Headless cost of the gameplay scene "Scene 6" per mission: its load and first frame (the
// first one cold, in a fresh process), whole frames, and the physics step alone (per 0.02 s
// step), measured between two probe services placed around the physics service in the frame;
// the process's peak resident memory at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/register_all.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "tools/bench/rss.h"

using namespace rt;
using Clock = std::chrono::steady_clock;

namespace {
// Loads the scene afresh for each mission and takes two timings: whole frames from outside, and
// the physics service from inside the frame. Before stamps the shared physics probe and After
// appends the time elapsed since, so one must be added ahead of app::installSystems() and the
// other behind it. pct() turns either set of samples into a percentile.
struct Probe {
    Clock::time_point t0;
    std::vector<double> us;
};
Probe physics;
struct Before final : System {
    void physicsStep(float) override { physics.t0 = Clock::now(); }
};
struct After final : System {
    // Adds one sample per physics step, not per frame: 1200 frames make 20 s, or about 1000 steps
    // of 0.02 s.
    void physicsStep(float) override { physics.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - physics.t0).count()); }
};

// Sorts its own copy, so the caller's samples keep their order. Of 1200 values, 0.99 picks index
// 1188; the clamp keeps p = 1 in range.
double pct(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}
}  // namespace

int main(int argc, char** argv) {
    Log::setStderr(getenv("BENCH_LOG") != nullptr);
    Prefs::useMemory();
    static Before before;
    static After after;
    Engine::addSystem(&before);  // before the physics service...
    app::installSystems();
    Engine::addSystem(&after);   // ...and after it
    app::registerAllTypes();
    std::string content = std::string(RT_SOURCE_DIR) + "/content";
    Engine::setContentDir(content);
    if (!SceneManager::loadBuildList(content)) return 1;
    const StaticInfo* level = Registry::findStatic("GlobalScripts.CurrLevelIndex");
    int frames = argc > 1 ? std::atoi(argv[1]) : 1200;
    std::printf("Scene 6, headless, %d frames of 1/60 s per mission\n", frames);
    for (int mission = 0; mission < 7; ++mission) {
        Engine::reset();
        if (level) level->set(mission, nullptr);
        const auto l0 = Clock::now();
        if (!SceneManager::loadNow("Scene 6")) return 1;
        Engine::frame(1.0f / 60);
        const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - l0).count();
        if (GameObject::Find("UiCanvas/PlayButton"))
            if (const TypeInfo* gm = Registry::find("GameManager"))
                if (GameObject* m = GameObject::Find("GameManager"))
                    if (Component* c = m->GetComponent(*gm)) callHandler(*c, "StartGame", nullptr, nullptr);
        for (int i = 0; i < 60; ++i) Engine::frame(1.0f / 60);
        physics.us.clear();
        std::vector<double> frame;
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            Engine::frame(1.0f / 60);
            frame.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        std::printf("  mission %d: load and first frame %6.1f ms%s | frame p50 %7.1f us p99 %7.1f us | physics step p50 %6.1f us p99 %6.1f us (%zu steps)\n",
                    mission + 1, loadMs, mission == 0 ? " (cold)" : "", pct(frame, 0.5), pct(frame, 0.99), pct(physics.us, 0.5),
                    pct(physics.us, 0.99), physics.us.size());
    }
    std::printf("peak resident memory %.1f MB\n", bench::rssPeak());
    return 0;
}
