// Small navigation levels for the tests: a fixture with the navigation system joined to
// a fresh engine, the 60 x 60 m yard with a wall across it, and agent helpers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/register.h"
#include "tests/support/scene_kit.h"

namespace rt::test {

constexpr float kFrame = 1.0f / 60.0f;

// The floor's top is y = 0; the wall runs x -10..10 at z -0.5..0.5 and stands 3 m high.
inline NavBox floorBox() { return {{0, -0.5f, 0}, {60, 1, 60}, {}, true}; }
inline NavBox wallBox() { return {{0, 1.5f, 0}, {20, 3, 1}, {}, false}; }
inline std::vector<NavBox> yard() { return {floorBox(), wallBox()}; }

// A point is inside the wall's footprint grown by margin.
inline bool inWall(Vec3 p, float margin = 0) { return std::fabs(p.x) < 10 + margin && std::fabs(p.z) < 0.5f + margin; }
inline float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
inline bool logHas(std::string_view part) {
    for (auto& l : Log::since(0))
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFrameLength(kFrame);  // the kit's run() and frames() step these
        static bool registered = false;
        if (!registered) registerNavTypes();
        registered = true;
        Engine::reset();
        NavSystem::get().clear();
        NavSystem::get().settings = {};
        Engine::addSystem(&NavSystem::get());
        Log::setStderr(false);
        Log::clear();
    }
    void TearDown() override {
        Engine::reset();
        NavSystem::get().clear();
        Engine::removeSystem(&NavSystem::get());
        Log::setStderr(true);
    }

    static NavMeshAgent* agentAt(Vec3 p, const char* name = "agent") {
        GameObject* o = GameObject::Create(name);
        o->transform().setPosition(p);
        return o->AddComponent<NavMeshAgent>();
    }
    static Vec3 pos(const NavMeshAgent* a) { return a->transform().position(); }
    // Runs frames until done() or maxSeconds of game time; the frames run.
    static int runUntil(const std::function<bool()>& done, float maxSeconds, const std::function<void()>& each = {}) {
        int n = 0;
        while (n < int(maxSeconds / kFrame) && !done()) {
            Engine::frame(kFrame);
            if (each) each();
            ++n;
        }
        return n;
    }
};

}  // namespace rt::test
