// Cost of one headless frame: an empty scene, then N objects each with a per-frame component
// (plus a scheduled call and a sequence per ten objects, as game scenes have), for each N given
// on the command line (default 100 1000 10000 100000). Per-object cost should stay flat. Then
// taking N such objects down: a scene unloaded with them as roots or as one root's children, and
// every root, or every child of one root, destroyed in one frame (BENCH_UNLOAD=0 skips it,
// =only runs it alone). Per-object cost should stay flat.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

using namespace rt;

namespace {
// Times the engine's frame call with a steady clock, first with nothing in the scene, then with
// Spinner objects in it. measure() does both timings and returns figures in microseconds. main()
// registers Spinner before creating any, and resets the engine between the two runs. Scheduled
// calls reach Tick by the name that describe() binds to it.
class Spinner : public Component {
public:
    float angle = 0;
    int ticks = 0;
    void Update() override {
        angle += 90.0f * Time::deltaTime();
        transform().setLocalEulerAngles({0, angle, 0});
    }
    void Tick() { ++ticks; }
    Sequence pulse() {
        for (;;) {
            // The loop has no exit of its own; at 1/60 s a frame it resumes about every 15 frames.
            co_await wait(0.25f);
            ++ticks;
        }
    }
    static void describe(Describe<Spinner>& d) { d.handler<&Spinner::Tick>("Tick"); }
};

struct Figures { double p50, p99, mean; };

Figures measure(int frames) {
    std::vector<double> us;
    us.reserve(size_t(frames));
    for (int i = 0; i < 120; ++i) Engine::frame(1.0f / 60);  // warm up: two periods of every call
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::frame(1.0f / 60);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    double sum = 0;
    for (double v : us) sum += v;
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[size_t(double(us.size()) * 0.99)], sum / double(us.size())};
}

enum class Takedown { UnloadRoots, UnloadChildren, DestroyRoots, DestroyChildren };

// N spinners (every tenth with a call and a sequence) taken down as asked; milliseconds.
double takedownMs(int n, Takedown how, const std::string& emptyScene) {
    Engine::reset();
    const bool nested = how == Takedown::UnloadChildren || how == Takedown::DestroyChildren;
    GameObject* parent = nested ? GameObject::Create("Parent") : nullptr;
    std::vector<GameObject*> made;
    for (int i = 0; i < n; ++i) {
        GameObject* o = GameObject::Create("Spinner " + std::to_string(i));
        if (parent) o->transform().setParent(parent, false);
        made.push_back(o);
        auto* s = o->AddComponent<Spinner>();
        if (i % 10 == 0) {
            s->InvokeRepeating("Tick", 0.1f, 0.5f);
            s->StartSequence(s->pulse());
        }
    }
    Engine::frame(1.0f / 60);
    auto t0 = std::chrono::steady_clock::now();
    if (how == Takedown::DestroyRoots || how == Takedown::DestroyChildren) {
        for (GameObject* o : made) GameObject::Destroy(o);
        Engine::frame(1.0f / 60);
    } else {
        SceneManager::loadFileNow(emptyScene);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void measureTakedowns(const std::vector<int>& counts) {
    const std::string emptyScene = "/tmp/bench_frame_empty_scene.json";
    std::ofstream(emptyScene) << R"({"name": "Empty", "objects": []})";
    const struct { Takedown how; const char* what; } kinds[] = {{Takedown::UnloadRoots, "scene unloaded, roots   "},
                                                               {Takedown::UnloadChildren, "scene unloaded, children"},
                                                               {Takedown::DestroyRoots, "every root destroyed   "},
                                                               {Takedown::DestroyChildren, "every child destroyed  "}};
    for (const auto& k : kinds)
        for (int n : counts) {
            const double ms = takedownMs(n, k.how, emptyScene);
            std::printf("takedown, %s %6d objects: %9.2f ms  per object %7.1f ns\n", k.what, n, ms, ms * 1e6 / n);
            std::fflush(stdout);
        }
    std::remove(emptyScene.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    Log::setStderr(false);
    Registry::add<Spinner>("Spinner");
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
    if (counts.empty()) counts = {100, 1000, 10000, 100000};
    const char* unload = std::getenv("BENCH_UNLOAD");
    const std::string unloads = unload ? unload : "1";
    if (unloads == "only") {
        measureTakedowns(counts);
        return 0;
    }
    Figures empty = measure(5000);
    std::printf("headless frame, empty scene:      p50 %9.2f us  p99 %9.2f us  mean %9.2f us\n", empty.p50, empty.p99, empty.mean);
    for (int n : counts) {
        Engine::reset();
        for (int i = 0; i < n; ++i) {
            GameObject* o = GameObject::Create("Spinner " + std::to_string(i));
            auto* s = o->AddComponent<Spinner>();
            if (i % 10 == 0) {
                s->InvokeRepeating("Tick", 0.1f, 0.5f);
                s->StartSequence(s->pulse());
            }
        }
        // 1000-5000 frames: enough for a p99 of ten frames or more; 100,000 objects take 4 s.
        int frames = std::clamp(20000000 / n, 1000, 5000);
        Figures f = measure(frames);
        std::printf("headless frame, %6d objects:   p50 %9.2f us  p99 %9.2f us  mean %9.2f us  p99/p50 %5.2f  per object p50 %6.1f ns\n",
                    n, f.p50, f.p99, f.mean, f.p99 / f.p50, f.p50 * 1000.0 / n);
    }
    if (unloads != "0") measureTakedowns(counts);
    return 0;
}
