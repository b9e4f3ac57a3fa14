// Navigation costs on a prison-yard sized level (80 x 80 m, 41 boxes): mesh build and
// reload, and per-frame cost of 50 and 500 agents chasing a moving target through our
// components (whole engine frames) beside raw DetourCrowd doing the same chase.
// Prints p50/p99 per frame in ms and heap allocations per steady frame.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/nav/nav_build.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/register.h"
#include "tools/bench/raw_crowd.h"
#include "tests/support/counting_alloc.h"

namespace {
// Times navmesh builds and cache reloads for a level of boxes, then a chase by 50 and by 500
// agents run three ways: through engine frames, through DetourCrowd directly, and through
// DetourCrowd with a fresh target request every frame. The runs share the start points and the
// target's path, so their figures can be compared. Detour's allocations pass through this hook and
// raise g_allocs; a run adds up the counter's growth over its timed frames. startPoints samples
// the current mesh, so a build has to come before it.
void* detourAlloc(size_t n, dtAllocHint) {
    ++g_allocs;
    return std::malloc(n);
}
void detourFree(void* p) { std::free(p); }
}  // namespace

using namespace rt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// At 60 frames a second this is 3 s untimed, in which the agents get going, and then 10 s timed.
constexpr int kWarm = 180, kFrames = 600;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Figures { double p50, p99, max; };
// Sorts its own copy, so the caller's order stays. 600 values give v[300] and v[594], and five
// build times give v[2] as the median. The list must not be empty, or size() - 1 wraps round.
Figures figures(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    return {at(0.5), at(0.99), v.back()};
}

// The yard: floor, perimeter walls with a gate gap, cell blocks, towers, parked cars,
// trees, crates, a loading platform with its ramp and an inner fence.
std::vector<NavBox> prisonYard() {
    std::vector<NavBox> b;
    // Centre first, then full size, so the top of the floor lies at y = 0. The last value is true
    // for the floor, the platform and the ramp only.
    b.push_back({{0, -0.5f, 0}, {80, 1, 80}, {}, true});
    b.push_back({{0, 2.5f, 39.7f}, {80, 5, 0.6f}, {}, false});
    b.push_back({{-39.7f, 2.5f, 0}, {0.6f, 5, 80}, {}, false});
    b.push_back({{39.7f, 2.5f, 0}, {0.6f, 5, 80}, {}, false});
    // These two walls end at x = -4 and x = 4, which leaves a gate 8 m wide.
    b.push_back({{-22, 2.5f, -39.7f}, {36, 5, 0.6f}, {}, false});
    b.push_back({{22, 2.5f, -39.7f}, {36, 5, 0.6f}, {}, false});
    // Blocks 20 m wide at a spacing of 24 m leave alleys of 4 m between them.
    for (int i = 0; i < 3; ++i) b.push_back({{-24.0f + 24 * i, 4, 24}, {20, 8, 10}, {}, false});
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) b.push_back({{sx * 36.0f, 5, sz * 36.0f}, {4, 10, 4}, {}, false});
    for (int i = 0; i < 8; ++i)
        b.push_back({{-28.0f + 8 * i, 0.75f, -28}, {2, 1.5f, 4.5f}, Quat::euler(0, float(i * 23 % 60) - 30, 0), false});
    for (int i = 0; i < 10; ++i) b.push_back({{-30.0f + 6.5f * i, 2, 8.0f + (i % 2) * 4}, {0.5f, 4, 0.5f}, {}, false});
    // The gaps between crates are 0.4 m, too narrow for an agent of radius 0.5.
    for (int i = 0; i < 6; ++i) b.push_back({{10.0f + 1.6f * i, 0.6f, -12}, {1.2f, 1.2f, 1.2f}, {}, false});
    b.push_back({{28, 0.6f, -10}, {8, 1.2f, 8}, {}, true});
    // The platform's top is at 1.2 m, so the ramp climbs that much over 5 m, about 13.5 degrees.
    // Its 5.6 m length carries it slightly past the platform's edge at x = 24.
    float slope = std::atan2(1.2f, 5.0f) * kRad2Deg;
    b.push_back({{21.5f, 0.1f, -10}, {5.6f, 1.0f, 3}, Quat::euler(0, 0, slope), true});
    // The two fence pieces leave an opening from x = 0 to x = 8.
    b.push_back({{-10, 1, -2}, {20, 2, 0.2f}, {}, false});
    b.push_back({{14, 1, -2}, {12, 2, 0.2f}, {}, false});
    return b;
}

Vec3 targetAt(int frame) {
    // The place depends on the frame number alone, so every run chases the same path. Frame 0
    // gives (18, 0, -14), and a lap takes about 37.7 s, longer than the 13 s of a run.
    float t = float(frame) * kDt;
    return {18 * std::cos(t / 6), 0, -14 + 10 * std::sin(t / 6)};  // 3 m/s round the open yard
}

std::vector<Vec3> startPoints(int n) {
    std::vector<Vec3> pts;
    // The fixed seed gives the same points on every call for a given mesh.
    Random::seed(7);
    while (int(pts.size()) < n) {
        Vec3 p{Random::range(-36.0f, 36.0f), 0, Random::range(-36.0f, 36.0f)};
        NavMeshHit hit;
        // A point inside a wall finds no mesh within 0.3 m and is dropped, and the height test
        // keeps agents at ground level. The loop goes on until n points pass, so the mesh must
        // offer open ground.
        if (NavMesh::SamplePosition(p, hit, 0.3f) && std::fabs(hit.position.y) < 0.2f) pts.push_back(hit.position);
    }
    return pts;
}

// Written before each engine frame and read by the chasers during it.
Vec3 g_target;

// Looks its agent up once in Start, so the object must carry a NavMeshAgent by then. It names the
// destination every frame and leaves stopping and re-planning to the agent.
class Chaser : public Component {
public:
    NavMeshAgent* agent = nullptr;
    void Start() override { agent = gameObject().GetComponent<NavMeshAgent>(); }
    void Update() override { agent->SetDestination(g_target); }
};

struct Run { Figures f; double allocsPerFrame; double meanDistance; };  // m to the target at the end

Run ours(const std::vector<NavBox>& level, const std::vector<Vec3>& starts) {
    Engine::reset();
    NavSystem::get().build(level);
    std::vector<NavMeshAgent*> chasers;
    for (size_t i = 0; i < starts.size(); ++i) {
        GameObject* o = GameObject::Create("brawler");
        o->transform().setPosition(starts[i]);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->stoppingDistance = 2;
        o->AddComponent<Chaser>();
        chasers.push_back(a);
    }
    std::vector<double> t;
    // Reserved in full because push_back runs before the counter is read again; growing the vector
    // there would fall into the counted span.
    t.reserve(kFrames);
    long allocs = 0;
    for (int f = 0; f < kWarm + kFrames; ++f) {
        g_target = targetAt(f);
        long a0 = g_allocs.load();
        auto t0 = Clock::now();
        Engine::frame(kDt);
        auto t1 = Clock::now();
        if (f >= kWarm) {
            t.push_back(ms(t0, t1));
            allocs += g_allocs.load() - a0;
        }
    }
    double sum = 0;
    // The positions are read before the reset below takes the objects down.
    for (auto* c : chasers) sum += distance(c->transform().position(), g_target);
    Engine::reset();
    return {figures(t), double(allocs) / kFrames, sum / double(chasers.size())};
}

// The same chase written straight against DetourCrowd: slide the path's end for a target
// that moved a little, stop within 2 m, walk again past 2.2 m, copy positions out.
Run raw(const std::vector<unsigned char>& bytes, const std::vector<Vec3>& starts, bool naive) {
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the mesh the owner of this block and has it freed with dtFree, so it
    // gets a dtAlloc copy. The caller's bytes stay usable for the next run.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(bytes.size()), DT_ALLOC_PERM));
    std::copy(bytes.begin(), bytes.end(), data);
    mesh->init(data, int(bytes.size()), DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(1024, 2.0f, mesh);
    // Starts from the settings in slot 0 and stores the changed copy in slot 2, which the agents
    // pick through obstacleAvoidanceType.
    dtObstacleAvoidanceParams op = *crowd->getObstacleAvoidanceParams(0);
    op.velBias = 0.5f;
    op.adaptiveDivs = 7;
    op.adaptiveRings = 2;
    op.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(2, &op);
    dtQueryFilter filter;
    const float ext[3] = {3, 10, 3};
    std::vector<int> idx;
    for (Vec3 s : starts) {
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2;
        p.maxAcceleration = 8;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = 6;
        p.pathOptimizationRange = 15;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 2;
        idx.push_back(crowd->addAgent(&s.x, &p));
    }
    std::vector<bool> holding(starts.size(), false);
    std::vector<Vec3> out(starts.size());
    std::vector<double> t;
    t.reserve(kFrames);
    long allocs = 0;
    for (int f = 0; f < kWarm + kFrames; ++f) {
        Vec3 target = targetAt(f);
        long a0 = g_allocs.load();
        auto t0 = Clock::now();
        dtPolyRef ref = 0;
        float on[3];
        // The target is snapped to the mesh once per frame, and all agents share the result.
        query->findNearestPoly(&target.x, ext, &filter, &ref, on);
        for (size_t i = 0; i < idx.size(); ++i) {
            dtCrowdAgent* ag = crowd->getEditableAgent(idx[i]);
            float d = std::hypot(ag->npos[0] - target.x, ag->npos[2] - target.z);
            // Two limits keep an agent from flickering between states: it stops at 2.0 m and walks
            // again beyond 2.2 m, so at 2.1 m it stays as it was.
            if (!naive && holding[i]) {
                if (d > 2.2f) { crowd->requestMoveTarget(idx[i], ref, on); holding[i] = false; }
                continue;
            }
            if (!naive && d <= 2.0f) {
                const float zero[3] = {0, 0, 0};
                // A zero velocity request replaces the path target. It is sent once, on entering
                // the hold.
                crowd->requestMoveVelocity(idx[i], zero);
                holding[i] = true;
                continue;
            }
            if (naive) { crowd->requestMoveTarget(idx[i], ref, on); continue; }
            followRawTarget(crowd, idx[i], ref, on, query, filter);
        }
        crowd->update(kDt, nullptr);
        // Copying the positions out is part of the timed work.
        for (size_t i = 0; i < idx.size(); ++i) {
            const float* p = crowd->getAgent(idx[i])->npos;
            out[i] = {p[0], p[1], p[2]};
        }
        auto t1 = Clock::now();
        if (f >= kWarm) {
            t.push_back(ms(t0, t1));
            allocs += g_allocs.load() - a0;
        }
    }
    double sum = 0;
    // The target of the last simulated frame, the same one ours measures its distances to.
    Vec3 target = targetAt(kWarm + kFrames - 1);
    for (Vec3 p : out) sum += distance(p, target);
    // The crowd and the query point into the mesh, so the mesh goes last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return {figures(t), double(allocs) / kFrames, sum / double(out.size())};
}

}  // namespace

int main() {
    dtAllocSetCustom(detourAlloc, detourFree);
    Log::setStderr(false);
    registerNavTypes();
    Registry::add<Chaser>("Chaser");
    Engine::addSystem(&NavSystem::get());
    std::vector<NavBox> level = prisonYard();

    std::printf("navmesh build, prison yard 80 x 80 m, %zu boxes\n", level.size());
    for (float cs : {0.2f, 0.3f}) {
        NavSystem::get().settings.cellSize = cs;
        std::vector<double> cold;
        for (int i = 0; i < 5; ++i) {
            // An emptied cache forces each of these builds to do the whole work; the reload loop
            // below leaves the cache filled.
            NavSystem::get().clearCache();
            NavSystem::get().build(level);
            cold.push_back(NavSystem::get().lastBuild().milliseconds);
        }
        std::vector<double> warm;
        for (int i = 0; i < 5; ++i) {
            NavSystem::get().markDirty();
            NavSystem::get().ready();
            warm.push_back(NavSystem::get().lastBuild().milliseconds);
        }
        std::printf("  cell %.1f m: build p50 %.1f ms (max %.1f), reload from cache p50 %.2f ms, %d polygons\n", cs,
                    figures(cold).p50, figures(cold).max, figures(warm).p50, NavSystem::get().lastBuild().polygons);
    }
    // Drops the cell size left by the loop above, so the chases run with default settings apart
    // from the agent limit.
    NavSystem::get().settings = {};
    NavSystem::get().settings.maxAgents = 1024;  // room for the 500-agent runs, as the raw crowd has
    NavSystem::get().build(level);

    NavMeshData data;
    std::string err;
    // The raw runs get a mesh from the same boxes and settings, held as bytes of their own.
    buildNavMeshData(level, NavSystem::get().settings, data, err);

    std::printf("\nchase a target moving at 3 m/s, stopping distance 2 m; %d frames at 60 fps after %d warm-up\n", kFrames, kWarm);
    std::printf("  %-42s %8s %8s %8s %12s %12s\n", "", "p50 ms", "p99 ms", "max ms", "allocs/frame", "mean dist m");
    for (int n : {50, 500}) {
        std::vector<Vec3> starts = startPoints(n);
        double start = 0;
        for (Vec3 p : starts) start += distance(p, targetAt(0));
        std::printf("  %3d agents start %.1f m from the target on average\n", n, start / n);
        Run a = ours(level, starts);
        // ours ends with an engine reset, so the mesh is built again for the next round's
        // startPoints.
        NavSystem::get().build(level);
        Run b = raw(data.bytes, starts, false);
        Run c = raw(data.bytes, starts, true);
        auto row = [](const char* what, int n, const Run& r) {
            std::printf("  %3d agents, %-30s %8.3f %8.3f %8.3f %12.2f %12.1f\n", n, what, r.f.p50, r.f.p99, r.f.max,
                        r.allocsPerFrame, r.meanDistance);
        };
        row("engine frame, our components", n, a);
        row("raw DetourCrowd, same chase", n, b);
        row("raw, re-planning every frame", n, c);
        // A ratio above 1 means the engine frame took longer than the raw chase.
        std::printf("  %3d agents, ours / raw: p50 %.2fx, p99 %.2fx\n", n, a.f.p50 / b.f.p50, a.f.p99 / b.f.p99);
    }
    dtAllocSetCustom(nullptr, nullptr);
    return 0;
}
