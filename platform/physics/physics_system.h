// Joins the physics world to the engine's frame: add one with Engine::addSystem.
// Each physics step: bodies and colliders take their objects' poses, the world
// steps 0.02 s, dynamic bodies write their poses back, then contact and trigger
// reports are delivered (never from inside the simulation). A collider switched
// off or destroyed while touching reports the exit to the other side at once.
#pragma once

#include "platform/core/engine.h"

namespace rt {

class PhysicsSystem final : public System {
public:
    void physicsStep(float dt) override;  // dt: seconds of scaled time, normally Time::fixedDeltaTime
    void sceneUnloading(Scene& s) override;
};

}  // namespace rt
