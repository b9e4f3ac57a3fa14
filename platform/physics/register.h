// Registers the physics component types (colliders, Rigidbody) with the type registry.
#pragma once

namespace rt {
void registerPhysicsTypes();
}
