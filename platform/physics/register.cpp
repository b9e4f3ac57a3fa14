// Physics component types by the names scene files use, and the world's class-wide settings.
#include "platform/physics/register.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace rt {

// Ties the scene-file names of the physics components and settings to their C++ types and
// variables, so the registry can find them by string.
void registerPhysicsTypes() {
    Registry::add<BoxCollider>("BoxCollider");
    Registry::add<SphereCollider>("SphereCollider");
    Registry::add<CapsuleCollider>("CapsuleCollider");
    Registry::add<MeshCollider>("MeshCollider");
    Registry::add<Rigidbody>("Rigidbody");
    // Each static is registered by its address, so the registry works on the live variable;
    // Physics::resetSettings leaves these three untouched.
    Registry::addStatic<&Physics::gravity>("Physics.gravity");
    Registry::addStatic<&Physics::queriesHitTriggers>("Physics.queriesHitTriggers");
    Registry::addStatic<&Physics::autoSyncTransforms>("Physics.autoSyncTransforms");
}

}  // namespace rt
