// Steady frames of agents chasing a moving target allocate nothing: neither our code
// (operator new) nor Detour (its allocator hook).
#include <atomic>
#include <cstdlib>
#include <recastnavigation/DetourAlloc.h>

#include "tests/support/counting_alloc.h"
#include "fixtures.h"

namespace {
// Counts allocations, not frees. It is atomic so that a call from any thread is counted.
std::atomic<long> g_detour{0};
void* detourAlloc(size_t n, dtAllocHint) {
    ++g_detour;
    return std::malloc(n);
}
void detourFree(void* p) { std::free(p); }
}  // namespace

using namespace rt;
using namespace rt::test;

namespace {
Vec3 g_target;

class Chaser : public Component {
public:
    void Update() override {
        // Sets the destination on every frame, whether or not the target moved far, so the counted
        // frames include the cost of replanning.
        if (auto* a = gameObject().GetComponent<NavMeshAgent>()) a->SetDestination(g_target);
    }
};
}  // namespace

TEST_F(NavTest, SteadyFramesAllocateNothing) {
    // Installed before the build, so that what Detour allocates for the mesh and the crowd goes
    // through the counter too.
    dtAllocSetCustom(detourAlloc, detourFree);
    Registry::add<Chaser>("Chaser");
    ASSERT_TRUE(NavSystem::get().build(yard()));
    std::vector<NavMeshAgent*> chasers;
    for (int i = 0; i < 24; ++i) {
        // A grid of 6 by 4 agents 3 m apart, from (-24, -24) to (-9, -15).
        NavMeshAgent* a = agentAt({-24.0f + float(i % 6) * 3, 0, -24.0f + float(i / 6) * 3});
        a->stoppingDistance = 2;
        a->gameObject().AddComponent<Chaser>();
        chasers.push_back(a);
    }
    NavMeshAgent* stopper = agentAt({20, 0, -20}, "stopper");
    ASSERT_TRUE(stopper->SetDestination({20, 0, 20}));
    int frame = 0;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            float t = float(frame) * kFrame;
            g_target = {12 * std::cos(t * 0.25f), 0, 12 * std::sin(t * 0.25f)};  // 3 m/s round the wall
            // Frame 0 stops the agent and every 90th frame flips it. Seven flips fall within the
            // 600 counted frames, so stopping and resuming are covered too.
            if (frame % 90 == 0) stopper->setIsStopped(!stopper->isStopped());
            (void)stopper->remainingDistance();
            Engine::frame(kFrame);
        }
    };
    run(240);  // warm up: paths planned, agents gathered
    long news = g_allocs.load(), detour = g_detour.load();
    run(600);
    EXPECT_EQ(g_allocs.load() - news, 0);
    EXPECT_EQ(g_detour.load() - detour, 0);
    float moving = 0;
    for (NavMeshAgent* a : chasers) moving += a->velocity().length();
    EXPECT_GT(moving, 10.0f) << "the frames counted were busy ones";
    // Null restores Detour's default functions. They use malloc and free as well, so blocks handed
    // out by the hook can still be released later.
    dtAllocSetCustom(nullptr, nullptr);
}
