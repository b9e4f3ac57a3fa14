// The engine's physics service: steps the world and delivers its reports.
#include "platform/physics/physics_system.h"

#include "platform/physics/world.h"

namespace rt {

void PhysicsSystem::physicsStep(float dt) { PhysicsWorld::get().step(dt); }

void PhysicsSystem::sceneUnloading(Scene& s) { PhysicsWorld::get().sceneUnloading(s); }

}  // namespace rt
