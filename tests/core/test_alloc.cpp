// Steady frames allocate nothing: per-frame steps, scheduled repeats and sequences
// waiting run on memory reserved when the scene was set up.
#include <atomic>
#include <gtest/gtest.h>

#include "tests/support/counting_alloc.h"
#include "fixtures.h"

using namespace rt;
using namespace rt::test;

namespace {
class Steady : public Component {
public:
    float t = 0;
    int ticks = 0;
    Event onTick;  // fired on every tick: scene events run on reused memory too
    void Update() override { t += Time::deltaTime(); transform().setLocalPosition({t, 0, 0}); }
    void FixedUpdate() override { t += 0; }
    void LateUpdate() override { t += 0; }
    void Tick() {
        ++ticks;
        onTick.invoke();
    }
    Sequence loop() {
        for (;;) co_await wait(0.1f);
    }
    static void describe(Describe<Steady>& d) { d.handler<&Steady::Tick>("Tick"); }
};
}  // namespace

TEST(Allocation, SteadyFramesAllocateNothing) {
    EngineTest t;
    Registry::add<Steady>("Steady");
    for (int i = 0; i < 200; ++i) {
        GameObject* o = GameObject::Create("o");
        auto* s = o->AddComponent<Steady>();
        if (i % 20 == 0) {
            Binding b;  // the tick switches a neighbour on (it already is)
            b.object = o;
            b.arg = true;
            s->onTick.bindings.push_back(b);
            s->InvokeRepeating("Tick", 0.05f, 0.2f);
            s->StartSequence(s->loop());
        }
    }
    Engine::runFrames(60);  // warm up: starts, first repeats, vectors at their size
    long before = g_allocs.load();
    Engine::runFrames(300);
    EXPECT_EQ(g_allocs.load() - before, 0);
}
