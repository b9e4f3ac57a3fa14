// Per-step cost of the physics world against raw Bullet doing the same work:
// 100 static boxes with 20 capsules walking about (their velocity set every step,
// as a character controller does), and 1000 dynamic boxes dropped on a floor, first
// while they fall and stack, then once they have settled. Prints p50 and p99 per
// step in milliseconds. Run a Release build for figures.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

using namespace rt;
using Clock = std::chrono::steady_clock;

namespace {

struct Stats {
    double p50, p99;
};

// Times `count` steps after `skip` untimed ones.
template <class F> Stats measure(int skip, int count, F&& step) {
    for (int i = 0; i < skip; ++i) step();
    std::vector<double> ms;
    ms.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto t0 = Clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[size_t(count / 2)], ms[size_t(count * 99 / 100)]};
}

// The walking velocity of capsule i at step n: circles of a few metres, into the walls now and then.
btVector3 walk(int i, int n) {
    float a = 0.02f * float(n) + float(i);
    return btVector3(3 * std::cos(a), 0, 3 * std::sin(a));
}

// The layouts both sides build: a 10x10 field of static boxes (floor tiles with a
// raised row of walls), capsules dropped over it; or 1000 boxes stacked in a grid.
struct Placed {
    btVector3 pos, half;
};
std::vector<Placed> statics100() {
    std::vector<Placed> v;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            bool wall = j == 9;
            v.push_back({btVector3(float(i) * 4 - 18, wall ? 1.0f : -0.5f, float(j) * 4 - 18),
                         btVector3(2, wall ? 1.0f : 0.5f, 2)});
        }
    return v;
}
std::vector<btVector3> capsules20() {
    std::vector<btVector3> v;
    for (int i = 0; i < 20; ++i) v.push_back(btVector3(float(i % 5) * 3 - 6, 2.0f + float(i / 5), float(i / 5) * 3 - 6));
    return v;
}
std::vector<btVector3> boxes1000() {
    std::vector<btVector3> v;
    for (int i = 0; i < 1000; ++i)
        v.push_back(btVector3(float(i % 10) * 1.5f - 7, 0.5f + float(i / 100) * 1.05f, float((i / 10) % 10) * 1.5f - 7));
    return v;
}

struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    Raw() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~Raw() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void add(btCollisionShape* s, btVector3 pos, float mass) {
        shapes.emplace_back(s);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), pos)));
        btRigidBody::btRigidBodyConstructionInfo ci(mass, motions.back().get(), s, inertia);
        ci.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(ci));
        world.addRigidBody(bodies.back().get());
    }
    // What the game needs each step beyond the simulation: every body's pose read back.
    void step() {
        world.stepSimulation(0.02f, 1, 0.02f);
        volatile float sink = 0;
        for (auto& b : bodies)
            if (!b->isStaticObject()) sink = sink + b->getWorldTransform().getOrigin().y();
    }
};

void print(const char* scene, const char* impl, Stats s) {
    std::printf("%-34s %-7s p50 %7.3f ms   p99 %7.3f ms\n", scene, impl, s.p50, s.p99);
}

void sceneStaticsAndCapsules(PhysicsSystem& sys) {
    {
        Raw raw;
        for (auto& p : statics100()) raw.add(new btBoxShape(p.half), p.pos, 0);
        std::vector<btRigidBody*> caps;
        for (auto& p : capsules20()) {
            raw.add(new btCapsuleShape(0.4f, 1.0f), p, 70);
            caps.push_back(raw.bodies.back().get());
            caps.back()->setAngularFactor(btVector3(0, 0, 0));
        }
        int n = 0;
        print("100 static + 20 walking capsules", "bullet", measure(50, 500, [&] {
            for (size_t i = 0; i < caps.size(); ++i) {
                btVector3 v = walk(int(i), n);
                v.setY(caps[i]->getLinearVelocity().y());
                caps[i]->setLinearVelocity(v);
                caps[i]->activate(true);
            }
            ++n;
            raw.step();
        }));
    }
    Engine::reset();
    for (auto& p : statics100()) {
        GameObject* o = GameObject::Create("static");
        o->transform().setPosition({p.pos.x(), p.pos.y(), p.pos.z()});
        o->AddComponent<BoxCollider>()->size = {p.half.x() * 2, p.half.y() * 2, p.half.z() * 2};
    }
    std::vector<Rigidbody*> caps;
    for (auto& p : capsules20()) {
        GameObject* o = GameObject::Create("capsule");
        o->transform().setPosition({p.x(), p.y(), p.z()});
        auto* c = o->AddComponent<CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 1.8f;
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = 70;
        rb->constraints = FreezeRotation;
        caps.push_back(rb);
    }
    int n = 0;
    print("100 static + 20 walking capsules", "rt", measure(50, 500, [&] {
        for (size_t i = 0; i < caps.size(); ++i) {
            btVector3 w = walk(int(i), n);
            caps[i]->setVelocity({w.x(), caps[i]->velocity().y, w.z()});
        }
        ++n;
        sys.physicsStep(0.02f);
    }));
    // Queries in the same world, as the game makes them between steps.
    std::vector<Collider*> found;
    found.reserve(64);
    int q = 0;
    print("  OverlapSphere r 0.2 (one call)", "rt", measure(100, 2000, [&] {
        Vec3 c = caps[size_t(q++ % 20)]->position();
        Physics::OverlapSphereNonAlloc(c, 0.2f, found);
    }));
    print("  OverlapSphere r 3 (one call)", "rt", measure(100, 2000, [&] {
        Vec3 c = caps[size_t(q++ % 20)]->position();
        Physics::OverlapSphereNonAlloc(c, 3.0f, found);
    }));
    print("  Raycast 20 m (one call)", "rt", measure(100, 2000, [&] {
        RaycastHit h;
        Vec3 c = caps[size_t(q++ % 20)]->position();
        Physics::Raycast(c + Vec3{0, 0, 0}, {1, -0.2f, 0.3f}, 20, h);
    }));
}

void scene1000(PhysicsSystem& sys, bool oursOnly) {
    if (!oursOnly) {
        Raw raw;
        raw.add(new btBoxShape(btVector3(50, 0.5f, 50)), btVector3(0, -0.5f, 0), 0);
        for (auto& p : boxes1000()) raw.add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), p, 1);
        print("1000 boxes falling and stacking", "bullet", measure(0, 150, [&] { raw.step(); }));
        print("1000 boxes settled", "bullet", measure(350, 500, [&] { raw.step(); }));
    }
    Engine::reset();
    GameObject* g = GameObject::Create("ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {100, 1, 100};
    for (auto& p : boxes1000()) {
        GameObject* o = GameObject::Create("box");
        o->transform().setPosition({p.x(), p.y(), p.z()});
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>();
    }
    print("1000 boxes falling and stacking", "rt", measure(0, 150, [&] { sys.physicsStep(0.02f); }));
    print("1000 boxes settled", "rt", measure(350, oursOnly ? 20000 : 500, [&] { sys.physicsStep(0.02f); }));
}

// N static boxes 2 m apart, stepped once, then the scene reset with the physics service told
// first, as the game's scene unload does: the time to take them down.
void unloadBoxes(PhysicsSystem& sys, int n) {
    Engine::reset();
    Engine::addSystem(&sys);
    const int side = int(std::ceil(std::sqrt(double(n))));
    for (int i = 0; i < n; ++i) {
        GameObject* o = GameObject::Create("box");
        o->transform().setPosition({float(i % side) * 2, 0.5f, float(i / side) * 2});
        o->AddComponent<BoxCollider>();
    }
    sys.physicsStep(0.02f);
    const auto t0 = Clock::now();
    Engine::reset();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    Engine::removeSystem(&sys);
    std::printf("  %6d static boxes taken down: %9.2f ms, per box %7.1f us\n", n, ms, ms * 1000 / n);
}

}  // namespace

int main(int argc, char** argv) {
    Log::setStderr(false);
    PhysicsSystem sys;
    // bench_physics boxes: only our 1000 boxes (profiling).
    const bool boxesOnly = argc > 1 && std::string(argv[1]) == "boxes";
    std::printf("per physics step of 0.02 s (rt: sync, simulation, write-back and reports)\n");
    if (!boxesOnly) sceneStaticsAndCapsules(sys);
    scene1000(sys, boxesOnly);
    if (!boxesOnly)
        for (int n : {1000, 10000, 40000}) unloadBoxes(sys, n);
    Engine::reset();
    return 0;
}
