// Tiny physics worlds for the tests: a fixture with the physics system joined to a
// fresh engine, shape helpers, and a component that records every report it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace rt::test {

// The names of the colliders' objects, in order.
inline std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name);
    return out;
}

// Reports as "+T other", "-T other", "+C other", "-C other"; collision enters kept whole.
class Touches : public Component {
public:
    std::vector<std::string> log;
    std::vector<Collision> enters;
    void OnTriggerEnter(Collider& o) override { log.push_back("+T " + o.gameObject().name); }
    void OnTriggerExit(Collider& o) override { log.push_back("-T " + o.gameObject().name); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("+C " + c.gameObject->name);
        enters.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { log.push_back("-C " + c.gameObject->name); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsSystem physics;

    void SetUp() override {
        Engine::reset();
        Log::setStderr(false);
        Log::clear();
        Physics::resetSettings();
        Engine::addSystem(&physics);
    }
    void TearDown() override {
        Engine::reset();
        Engine::removeSystem(&physics);
        Physics::resetSettings();
        Log::setStderr(true);
    }

    // One physics step per frame.
    static void steps(int n) { Engine::runFrames(n, Time::fixedDeltaTime); }

    static GameObject* object(const char* name, Vec3 pos, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name);
        if (parent) o->transform().setParent(parent, false);
        o->transform().setLocalPosition(pos);
        return o;
    }
    static BoxCollider* box(GameObject* o, Vec3 size, bool trigger = false) {
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    static SphereCollider* sphere(GameObject* o, float r, bool trigger = false) {
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = r;
        c->isTrigger = trigger;
        return c;
    }
    // A static floor whose top is at y = 0.
    static GameObject* ground(const char* name = "ground") {
        GameObject* g = object(name, {0, -0.5f, 0});
        box(g, {20, 1, 20});
        return g;
    }
};

}  // namespace rt::test
