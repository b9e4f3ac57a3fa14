// Cost of one headless frame: an empty scene, and 1,000 objects each with a per-frame
// component (plus a scheduled call and a sequence per ten objects, as game scenes have).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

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
    // These frames cover 2 s of simulated time, so calls at 0.1 s and waits of 0.25 s have already
    // begun before timing starts.
    for (int i = 0; i < 120; ++i) Engine::frame(1.0f / 60);  // warm up
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        Engine::frame(1.0f / 60);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    double sum = 0;
    for (double v : us) sum += v;
    std::sort(us.begin(), us.end());
    // Needs sorted samples and at least one frame; 5000 samples give indices 2500 and 4950.
    return {us[us.size() / 2], us[size_t(double(us.size()) * 0.99)], sum / double(us.size())};
}
}  // namespace

int main() {
    Log::setStderr(false);
    Registry::add<Spinner>("Spinner");
    Figures empty = measure(5000);
    std::printf("headless frame, empty scene:        p50 %7.2f us  p99 %7.2f us  mean %7.2f us\n", empty.p50, empty.p99, empty.mean);
    Engine::reset();
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = GameObject::Create("Spinner " + std::to_string(i));
        auto* s = o->AddComponent<Spinner>();
        if (i % 10 == 0) {
            s->InvokeRepeating("Tick", 0.1f, 0.5f);
            s->StartSequence(s->pulse());
        }
    }
    Figures many = measure(2000);
    std::printf("headless frame, 1000 updating objects: p50 %7.2f us  p99 %7.2f us  mean %7.2f us\n", many.p50, many.p99, many.mean);
    return 0;
}
