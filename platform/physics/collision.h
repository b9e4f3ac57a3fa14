// What a contact report carries: the other side of the touch and where it touched.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace rt {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vec3 point;             // world, midway between the two surfaces
    Vec3 normal;            // unit, from the other collider towards this one
    float separation = 0;   // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter / OnCollisionExit; describes the other side.
// Valid only during the call: copy what you keep.
struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the other collider's attached rigidbody, if any
    std::vector<ContactPoint> contacts;  // empty on exit
    Vec3 relativeVelocity;             // this body's velocity minus the other's, before the step, m/s
    size_t contactCount() const { return contacts.size(); }
};

}  // namespace rt
