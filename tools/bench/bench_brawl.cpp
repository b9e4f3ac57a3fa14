// The cost of brawling, headless on one core: "Scene 6" in mission 6 (nine brawlers round the
// hero) and the prison yard with 500 brawlers chasing the hero round the court. For each: whole
// frames (p50, p99), the physics step and the navigation update measured inside the frame, and
// heap allocations per steady frame; beside them raw Bullet and DetourCrowd doing the same work
// (the same colliders, the moving ones following their agents every physics step, and the same
// agents sent where ours went, frame by frame: brawlers chasing the hero, and in Scene 6 those
// out of chase range walking their patrols), so the overhead of our components over the
// libraries shows.
#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "platform/audio/audio.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/value_json.h"
#include "platform/input/input_system.h"
#include "platform/nav/nav_build.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/prefs.h"
#include "tests/support/counting_alloc.h"
#include "tools/bench/raw_crowd.h"

using namespace rt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr int kWarm = 240;  // the intro shot is over after 4 s
// Measured frames; RT_BENCH_FRAMES raises it for profiling.
const int kFrames = std::max(600, std::getenv("RT_BENCH_FRAMES") ? std::atoi(std::getenv("RT_BENCH_FRAMES")) : 0);

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
double pct(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

// Probes around the physics service and the navigation service, in the frame's own order.
struct Timer {
    Clock::time_point t0;
    double sum = 0;  // ms this frame
};
Timer physicsT, navT;
struct PhysicsStart final : System { void physicsStep(float) override { physicsT.t0 = Clock::now(); } };
struct PhysicsEnd final : System { void physicsStep(float) override { physicsT.sum += ms(physicsT.t0, Clock::now()); } };
struct NavStart final : System { void preUpdate(float) override { navT.t0 = Clock::now(); } };
struct NavEnd final : System { void preUpdate(float) override { navT.sum += ms(navT.t0, Clock::now()); } };

struct Result {
    std::vector<double> frame, physics, nav;
    double allocsPerFrame = 0;
};

// Where our agents were sent during the measured frames, for the raw run to send its own.
struct Goal {
    Vec3 dest;
    float stop = 0;   // the agent's stoppingDistance
    bool go = false;  // has a destination and is not stopped
};
struct Trace {
    std::vector<ObjectRef<NavMeshAgent>> agents;
    std::vector<Vec3> start;  // their positions as the measured frames began
    std::vector<Goal> goals;  // per measured frame, per agent: as the next frame's navigation finds them
};

std::vector<NavMeshAgent*> activeAgents() {
    std::vector<NavMeshAgent*> out;
    for (Scene* s : SceneManager::loadedScenes())
        for (GameObject* root : s->roots())
            for (NavMeshAgent* a : root->GetComponentsInChildren<NavMeshAgent>())
                if (a->isActiveAndEnabled()) out.push_back(a);
    return out;
}

void record(Trace& t) {
    for (auto& ref : t.agents) {
        Goal g;
        if (NavMeshAgent* a = ref.get(); a && a->isActiveAndEnabled() && !a->isStopped() && (a->hasPath() || a->pathPending())) {
            g.dest = a->requestedDestination();
            g.stop = a->stoppingDistance;
            g.go = true;
        }
        t.goals.push_back(g);
    }
}

void print(const char* what, const Result& r) {
    std::printf("  %-34s frame p50 %6.3f ms p99 %6.3f ms | physics p50 %6.3f p99 %6.3f | navigation p50 %6.3f p99 %6.3f | %.2f allocations/frame\n",
                what, pct(r.frame, 0.5), pct(r.frame, 0.99), pct(r.physics, 0.5), pct(r.physics, 0.99), pct(r.nav, 0.5),
                pct(r.nav, 0.99), r.allocsPerFrame);
}

// ---- ours -----------------------------------------------------------------------

// The hero walks a circle round the court at 3 m/s when `circling`, else stands.
Vec3 heroAt(int frame, Vec3 home, bool circling) {
    if (!circling) return home;
    const float t = float(frame) * kDt;
    return {9 * std::cos(t / 3), home.y, 9 * std::sin(t / 3)};
}

void reserve(Result& r) {
    r.frame.reserve(kFrames);
    r.physics.reserve(kFrames);
    r.nav.reserve(kFrames);
}

Result measureOurs(GameObject* hero, Vec3 home, bool circling, Trace& trace) {
    Result r;
    reserve(r);
    long allocs = 0;
    for (int f = 0; f < kWarm + kFrames; ++f) {
        if (hero && circling) hero->transform().setPosition(heroAt(f, home, true));
        physicsT.sum = navT.sum = 0;
        const long a0 = g_allocs.load();
        const auto t0 = Clock::now();
        Engine::frame(kDt);
        const auto t1 = Clock::now();
        if (f == kWarm - 1) {
            for (NavMeshAgent* a : activeAgents()) {
                trace.agents.emplace_back(a);
                trace.start.push_back(a->transform().position());
            }
            trace.goals.reserve(size_t(kFrames) * trace.agents.size());
        }
        if (f < kWarm - 1) continue;
        if (f < kWarm + kFrames - 1) record(trace);
        if (f < kWarm) continue;
        r.frame.push_back(ms(t0, t1));
        r.physics.push_back(physicsT.sum);
        r.nav.push_back(navT.sum);
        allocs += g_allocs.load() - a0;
    }
    r.allocsPerFrame = double(allocs) / kFrames;
    return r;
}

// ---- raw Bullet and DetourCrowd -------------------------------------------------

// What the raw run mirrors of the running scene, taken once the scene is warm.
struct Mirror {
    struct Shape {
        Collider::Kind kind;
        Vec3 halfExtents;   // box
        float radius = 0, halfHeight = 0;  // sphere, capsule (segment half, along y)
        Vec3 pos;
        Quat rot;
        int agent = -1;     // follows this agent (an offset from its object) or stands (-1)
        Vec3 offset;
        bool dynamic = false;
        float mass = 0;
    };
    std::vector<Shape> shapes;
    std::vector<Vec3> agents;  // start positions
    std::vector<NavBox> boxes;
};

Mirror mirrorScene(const Trace& trace) {
    Mirror m;
    std::vector<NavMeshAgent*> agents;  // as traced (a destroyed one stays a slot no shape follows)
    std::vector<Collider*> colliders;
    for (auto& a : trace.agents) agents.push_back(a.get());
    for (Scene* s : SceneManager::loadedScenes())
        for (GameObject* root : s->roots())
            for (Collider* c : root->GetComponentsInChildren<Collider>())
                if (c->inWorld()) colliders.push_back(c);
    m.agents = trace.start;
    for (Collider* c : colliders) {
        Mirror::Shape s;
        s.kind = c->kind();
        const Transform& t = c->gameObject().transform();
        const Vec3 scale = t.lossyScale();
        s.rot = t.rotation();
        Vec3 centre;
        if (c->kind() == Collider::Kind::Box) {
            auto* b = static_cast<BoxCollider*>(c);
            centre = b->center;
            s.halfExtents = Vec3{std::fabs(b->size.x * scale.x), std::fabs(b->size.y * scale.y), std::fabs(b->size.z * scale.z)} * 0.5f;
        } else if (c->kind() == Collider::Kind::Sphere) {
            auto* sp = static_cast<SphereCollider*>(c);
            centre = sp->center;
            s.radius = sp->radius * std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
        } else if (c->kind() == Collider::Kind::Capsule) {
            auto* cc = static_cast<CapsuleCollider*>(c);
            centre = cc->center;
            cc->scaledDims(scale, s.radius, s.halfHeight);
        } else {
            continue;
        }
        s.pos = t.position() + s.rot * (centre * scale);
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) {
            s.dynamic = true;
            s.mass = rb->mass;
        }
        for (size_t i = 0; i < agents.size(); ++i)
            for (const GameObject* o = &c->gameObject(); o && agents[i]; o = o->transform().parent())
                if (o == &agents[i]->gameObject()) {
                    s.agent = int(i);
                    s.offset = s.pos - agents[i]->transform().position();
                    break;
                }
        m.shapes.push_back(s);
    }
    m.boxes = NavSystem::get().collectBoxes();
    return m;
}

Result measureRaw(const Mirror& m, const Trace& trace) {
    // Bullet: the same shapes, the ones on characters following their agent every step, set up
    // as a user who tuned it would and as our world is: pools of 1024 manifolds and pair
    // algorithms, boxes updated only for what moved, and new pairs found as each box leaves its
    // margin while few objects move, in one pass in the step once more than 256 do.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    btDefaultCollisionConfiguration config(pools);
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    broadphase.m_deferedcollide = false;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::pair<btRigidBody*, const Mirror::Shape*>> followers;
    for (const Mirror::Shape& s : m.shapes) {
        btCollisionShape* shape = nullptr;
        if (s.kind == Collider::Kind::Box) shape = new btBoxShape(btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
        else if (s.kind == Collider::Kind::Sphere) shape = new btSphereShape(s.radius);
        else shape = new btCapsuleShape(s.radius, 2 * s.halfHeight);
        shapes.emplace_back(shape);
        btTransform x(btQuaternion(s.rot.x, s.rot.y, s.rot.z, s.rot.w), btVector3(s.pos.x, s.pos.y, s.pos.z));
        if (s.dynamic) {
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(s.mass, inertia);
            motions.push_back(std::make_unique<btDefaultMotionState>(x));
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(s.mass, motions.back().get(), shape, inertia));
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        } else if (s.agent >= 0) {
            // Moved by code every step as Bullet's kinematic bodies (so what they hit is pushed,
            // as in the game): no pairs with the level or each other.
            motions.push_back(std::make_unique<btDefaultMotionState>(x));
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, motions.back().get(), shape));
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get(), btBroadphaseProxy::KinematicFilter,
                               btBroadphaseProxy::AllFilter ^ (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter));
            followers.push_back({body.get(), &s});
            objects.push_back(std::move(body));
        } else {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape);
            obj->setWorldTransform(x);
            obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(obj));
        }
    }

    // Detour: the same mesh and agents, sent where ours went and holding within their stopping
    // distance as ours do.
    NavMeshData data;
    std::string err;
    if (!buildNavMeshData(m.boxes, NavSystem::get().settings, data, err)) {
        std::printf("  raw: no navigation mesh (%s)\n", err.c_str());
        return {};
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    auto* bytes = static_cast<unsigned char*>(dtAlloc(int(data.bytes.size()), DT_ALLOC_PERM));
    std::copy(data.bytes.begin(), data.bytes.end(), bytes);
    mesh->init(bytes, int(data.bytes.size()), DT_TILE_FREE_DATA);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(NavSystem::get().settings.maxAgents, 2.0f, mesh);  // as many slots as ours: Detour walks them all
    // The avoidance settings the navigation service gives its crowd; the brawlers use "Medium".
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = kAvoidanceVelocityBias;
        p.adaptiveDivs = kAvoidanceShapes[i].divs;
        p.adaptiveRings = kAvoidanceShapes[i].rings;
        p.adaptiveDepth = kAvoidanceShapes[i].depth;
        crowd->setObstacleAvoidanceParams(i, &p);
    }
    dtQueryFilter filter;
    const float ext[3] = {3, 10, 3};
    std::vector<int> idx;
    dtCrowdAgentParams params{};
    for (Vec3 s : m.agents) {
        dtCrowdAgentParams p{};
        p.radius = 0.4f;
        p.height = 1.8f;
        p.maxAcceleration = 12;
        p.maxSpeed = 2.8f;
        p.collisionQueryRange = 4.8f;
        p.pathOptimizationRange = 12;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 1;
        idx.push_back(crowd->addAgent(&s.x, &p));
        params = p;
    }
    std::vector<bool> holding(idx.size(), false);
    // Braking as the brawlers brake: walking in, an agent's top speed is the one from which a
    // stop at its acceleration ends where it should stand (never below 0.25 m/s).
    std::vector<float> speedCap(idx.size(), params.maxSpeed);
    auto capSpeed = [&](size_t i, float cap) {
        if (cap == speedCap[i]) return;
        speedCap[i] = cap;
        dtCrowdAgentParams p = params;
        p.maxSpeed = cap;
        crowd->updateAgentParameters(idx[i], &p);
    };
    std::vector<Vec3> pos(m.agents);

    Result r;
    reserve(r);
    long allocs = 0;
    double accumulator = 0;
    const size_t n = idx.size();
    for (int f = 0; f < kWarm + kFrames; ++f) {
        // The warm frames send the agents where ours were sent as the measured frames began.
        const Goal* goals = trace.goals.empty() ? nullptr : &trace.goals[size_t(std::max(0, f - kWarm)) * n];
        const long a0 = g_allocs.load();
        const auto t0 = Clock::now();
        // Physics steps of this frame: followers take their agents' places, then a step.
        double physics = 0;
        accumulator += kDt;
        while (accumulator >= kStep) {
            accumulator -= kStep;
            const auto p0 = Clock::now();
            for (auto& [body, s] : followers) {
                // Bullet takes a kinematic body's pose from its motion state in the step.
                const Vec3 p = pos[size_t(s->agent)] + s->offset;
                static_cast<btDefaultMotionState*>(body->getMotionState())->m_graphicsWorldTrans.setOrigin(btVector3(p.x, p.y, p.z));
            }
            world.stepSimulation(kStep, 1, kStep);
            broadphase.m_deferedcollide = broadphase.m_sets[0].m_leaves > 256;
            physics += ms(p0, Clock::now());
        }
        const auto n0 = Clock::now();
        dtPolyRef ref = 0;
        float on[3];
        Vec3 looked{std::nanf(""), 0, 0};  // agents chasing one point share its nearest polygon, as ours do
        const float zero[3] = {0, 0, 0};
        for (size_t i = 0; goals && i < n; ++i) {
            const Goal& g = goals[i];
            dtCrowdAgent* ag = crowd->getEditableAgent(idx[i]);
            if (!g.go) {
                if (!holding[i]) crowd->requestMoveVelocity(idx[i], zero);
                holding[i] = true;
                continue;
            }
            if (!(g.dest == looked)) {
                query->findNearestPoly(&g.dest.x, ext, &filter, &ref, on);
                looked = g.dest;
            }
            const float d = std::hypot(ag->npos[0] - g.dest.x, ag->npos[2] - g.dest.z);
            if (holding[i]) {
                if (d > g.stop + 0.2f) {
                    crowd->requestMoveTarget(idx[i], ref, on);
                    holding[i] = false;
                }
                continue;
            }
            if (d <= g.stop) {
                crowd->requestMoveVelocity(idx[i], zero);
                holding[i] = true;
                capSpeed(i, params.maxSpeed);
                continue;
            }
            capSpeed(i, std::min(params.maxSpeed, std::max(std::sqrt(2 * params.maxAcceleration * (d - g.stop)), 0.25f)));
            followRawTarget(crowd, idx[i], ref, on, query, filter);
        }
        crowd->update(kDt, nullptr);
        for (size_t i = 0; i < idx.size(); ++i) {
            const float* p = crowd->getAgent(idx[i])->npos;
            pos[i] = {p[0], p[1], p[2]};
        }
        const auto t1 = Clock::now();
        if (f < kWarm) continue;
        r.frame.push_back(ms(t0, t1));
        r.physics.push_back(physics);
        r.nav.push_back(ms(n0, t1));
        allocs += g_allocs.load() - a0;
    }
    r.allocsPerFrame = double(allocs) / kFrames;
    for (auto& o : objects) world.removeCollisionObject(o.get());
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return r;
}

void compare(const Result& ours, const Result& raw, const Mirror& m) {
    const double o = pct(ours.physics, 0.99) + pct(ours.nav, 0.99), w = pct(raw.physics, 0.99) + pct(raw.nav, 0.99);
    const double o50 = pct(ours.physics, 0.5) + pct(ours.nav, 0.5), w50 = pct(raw.physics, 0.5) + pct(raw.nav, 0.5);
    std::printf("  %zu colliders (%zu following agents), %zu agents: physics + navigation ours/raw p50 %.2fx, p99 %.2fx\n",
                m.shapes.size(), size_t(std::count_if(m.shapes.begin(), m.shapes.end(), [](auto& s) { return s.agent >= 0; })),
                m.agents.size(), w50 > 0 ? o50 / w50 : 0.0, w > 0 ? o / w : 0.0);
}

bool callOn(const char* object, const char* type, const char* method) {
    GameObject* o = GameObject::FindAny(object);
    const TypeInfo* t = Registry::find(type);
    Component* c = o && t ? o->GetComponent(*t) : nullptr;
    return c && callHandler(*c, method, nullptr, nullptr).empty();
}

void setField(const char* object, const char* type, const char* field, const Value& v) {
    GameObject* o = GameObject::FindAny(object);
    const TypeInfo* t = Registry::find(type);
    Component* c = o && t ? o->GetComponent(*t) : nullptr;
    if (const FieldInfo* fi = c ? t->field(field) : nullptr) fi->set(*c, v, nullptr);
}

// The prison yard with the hero and n brawlers in a grid over the open yard, all chasing.
std::string crowdScene(int n) {
    std::string path = "/tmp/bench_brawl_" + std::to_string(n) + ".json";
    Json objects = Json::array();
    objects.push_back({{"name", "Player"}, {"instance", "prefabs/hero.json"}, {"position", {9, 0, 0}},
                       {"fields", {{"HealthManager.HP", 100000000}}}});
    objects.push_back({{"name", "Map"}, {"children", Json::array({{{"name", "Prison"}, {"instance", "prefabs/prison.json"}}})}});
    const int cols = 25;
    for (int i = 0; i < n; ++i) {
        const float x = -18 + 1.5f * float(i % cols), z = -19 + 1.6f * float(i / cols);
        objects.push_back({{"name", "Brawler" + std::to_string(i)}, {"instance", "prefabs/brawler.json"}, {"position", {x, 0, z}},
                           {"fields", {{"FightingPed.max_followdistance", 200}}}});
    }
    std::ofstream(path) << Json{{"name", "Brawl"}, {"objects", objects}}.dump();
    return path;
}

void pinToOneCore() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) {
            CPU_ZERO(&set);
            CPU_SET(c, &set);
            if (sched_setaffinity(0, sizeof set, &set) == 0) std::printf("pinned to cpu %d\n", c);
            return;
        }
}

}  // namespace

int main(int argc, char** argv) {
    pinToOneCore();
    Log::setStderr(false);
    Prefs::useMemory();
    static InputSystem input;
    static PhysicsStart physicsStart;
    static PhysicsSystem physics;
    static PhysicsEnd physicsEnd;
    static NavStart navStart;
    static NavEnd navEnd;
    static AudioSystem audio;
    Engine::addSystem(&input);
    Engine::addSystem(&physicsStart);
    Engine::addSystem(&physics);
    Engine::addSystem(&physicsEnd);
    Engine::addSystem(&navStart);
    Engine::addSystem(&NavSystem::get());
    Engine::addSystem(&navEnd);
    app::registerAllTypes();  // the animation service joins here, after navigation
    Engine::addSystem(&audio);
    const std::string content = std::string(RT_SOURCE_DIR) + "/content";
    Engine::setContentDir(content);
    if (!SceneManager::loadBuildList(content)) return 1;
    const int crowd = argc > 1 ? std::atoi(argv[1]) : 500;
    // bench_brawl [brawlers] [crowd [ours]]: the crowd alone, and without the raw run (profiling).
    const bool crowdOnly = argc > 2 && std::string(argv[2]) == "crowd";
    const bool oursOnly = argc > 3 && std::string(argv[3]) == "ours";

    if (!crowdOnly) {
    std::printf("Scene 6, mission 6 (nine brawlers round the hero), %d frames of 1/60 s after %d warm\n", kFrames, kWarm);
    if (const StaticInfo* level = Registry::findStatic("GlobalScripts.CurrLevelIndex")) level->set(5, nullptr);
    if (!SceneManager::loadNow("Scene 6")) return 1;
    callOn("GameManager", "GameManager", "StartGame");
    setField("GameManager", "GameManager", "timer", -1e9);  // no advertisement panel mid-run
    GameObject* hero = GameObject::FindAny("Player");
    const Vec3 home = hero ? hero->transform().position() : Vec3{};
    Trace trace;
    Result ours = measureOurs(hero, home, false, trace);
    Mirror m = mirrorScene(trace);
    print("ours (whole engine frame)", ours);
    Result raw = measureRaw(m, trace);
    print("raw Bullet + DetourCrowd", raw);
    compare(ours, raw, m);
    }

    std::printf("\nprison yard, %d brawlers chasing the hero round the court, %d frames after %d warm\n", crowd, kFrames, kWarm);
    Engine::reset();
    NavSystem::get().clear();
    NavSystem::get().settings.maxAgents = std::max(1024, crowd + 64);  // the game's crowd holds a mission's few dozen
    if (!SceneManager::loadFileNow(crowdScene(crowd))) return 1;
    GameObject* runner = GameObject::FindAny("Player");
    Trace trace;
    Result ours = measureOurs(runner, {9, 0, 0}, true, trace);
    Mirror m = mirrorScene(trace);
    print("ours (whole engine frame)", ours);
    if (oursOnly) return 0;
    Result raw = measureRaw(m, trace);
    print("raw Bullet + DetourCrowd", raw);
    compare(ours, raw, m);
    Engine::reset();
    return 0;
}
