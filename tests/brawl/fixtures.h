// The missions fixture (every game type, physics and navigation joined) with the input service
// and a walkable floor, and helpers to make chasers, patrols and brawlers on it.
#pragma once

#include "../missions/fixtures.h"
#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"

namespace rt::test {

struct BrawlTest : MissionTest {
    BrawlTest() {
        NavSystem::get().clear();
        Engine::addSystem(&input);
        Input::reset();
    }
    ~BrawlTest() override {
        Input::reset();
        Engine::removeSystem(&input);
        NavSystem::get().clear();
    }

    // A walkable 60 x 60 m floor whose top is y = 0.
    static GameObject* floor() {
        GameObject* f = GameObject::Create("Floor");
        f->transform().setPosition({0, -0.5f, 0});
        auto* g = f->AddComponent<NavGeometry>();
        g->size = {60, 1, 60};
        g->walkable = true;
        return f;
    }
    // A character with an agent (speed m/s) and an animator on the named controller, and the
    // child "ReferenceMovingPoint" the patrols steer by.
    static GameObject* walker(const char* name, Vec3 at, const char* controller, float speed = 3) {
        GameObject* o = GameObject::Create(name);
        o->transform().setPosition(at);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = speed;
        a->acceleration = 20;
        auto* an = o->AddComponent<Animator>();
        an->controller = Assets::ref<AnimatorController>(controller);
        GameObject* ref = GameObject::Create("ReferenceMovingPoint");
        ref->transform().setParent(o, false);
        return o;
    }
    static GameObject* point(const char* name, Vec3 at, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name);
        if (parent) o->transform().setParent(parent, false);
        o->transform().setPosition(at);
        return o;
    }
    static Vec3 pos(GameObject* o) { return o->transform().position(); }
    static float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    InputSystem input;
};

}  // namespace rt::test
