// A floor with walls, ramps and steps to walk a capsule character over: a fresh engine with
// physics and input joined, and a hero (motor, controller, walking, flight) driven by the axes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/kits/CharacterMotor.h"
#include "platform/kits/FlyBehaviour.h"
#include "platform/kits/MoveBehaviour.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/kits/register.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/register.h"
#include "tests/support/scene_kit.h"

namespace rt::test {

constexpr float kFrame = 1.0f / 60.0f;

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        setFrameLength(kFrame);  // the kit's run() and frames() step these
        static bool registered = false;
        if (!registered) {
            registerPhysicsTypes();
            registerKitsTypes();
            registered = true;
        }
        Engine::reset();
        Physics::resetSettings();
        Input::reset();
        Engine::addSystem(&input_);
        Engine::addSystem(&physics_);
        Log::setStderr(false);
        Log::clear();
        box("Floor", {0, -0.5f, 0}, {80, 1, 80});
    }
    void TearDown() override {
        Input::injectAxis("Horizontal", 0);
        Input::injectAxis("Vertical", 0);
        Engine::reset();
        Engine::removeSystem(&physics_);
        Engine::removeSystem(&input_);
        Input::reset();
        Log::setStderr(true);
    }

    // A static box: centre and full size in metres, turned by euler degrees.
    static GameObject* box(const char* name, Vec3 centre, Vec3 size, Vec3 euler = {}) {
        GameObject* o = GameObject::Create(name);
        o->transform().setPosition(centre);
        o->transform().setEulerAngles(euler);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

    // The hero, feet at p, facing +z: motor, controller, walking (running at 4 m/s) and flight.
    GameObject* hero(Vec3 p) {
        GameObject* o = GameObject::Create("Hero");
        o->layer = Physics::layer("Player");
        o->transform().setPosition(p);
        motor = o->AddComponent<CharacterMotor>();
        controller = o->AddComponent<ThirdPersonController>();
        walk = o->AddComponent<MoveBehaviour>();
        walk->walkSpeed = 0.25f;
        walk->runSpeed = 1.0f;
        walk->metresPerUnit = 4.0f;
        walk->speedDampTime = 0;
        fly = o->AddComponent<FlyBehaviour>();
        return o;
    }

    static void stick(float h, float v) {
        Input::injectAxis("Horizontal", h);
        Input::injectAxis("Vertical", v);
    }
    Vec3 pos() const { return motor->transform().position(); }

    CharacterMotor* motor = nullptr;
    ThirdPersonController* controller = nullptr;
    MoveBehaviour* walk = nullptr;
    FlyBehaviour* fly = nullptr;

private:
    InputSystem input_;
    PhysicsSystem physics_;
};

}  // namespace rt::test
