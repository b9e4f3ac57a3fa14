// The base of every collider: a shape on a scene object that takes part in contacts,
// triggers and queries while it is enabled and its object is active. Without a
// rigidbody above it a collider is static (it still follows its object when that moves);
// solid colliders on or under a rigidbody become part of that body.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"

namespace rt {

class Rigidbody;
struct ColliderRec;

class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh };

    // A trigger reports OnTriggerEnter/Exit and pushes nothing; switchable at run time.
    bool isTrigger = false;

    ~Collider() override;

    Kind kind() const { return kind_; }
    // World-space box around the shape at the object's current pose.
    Bounds bounds() const;
    // The nearest rigidbody on this object or above it that this collider moves with.
    Rigidbody* attachedRigidbody() const;
    // True while the collider is part of the world (enabled, object active).
    bool inWorld() const { return rec_ != nullptr; }
    // Creation order; queries and reports are sorted by it.
    uint32_t serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Fields every collider type shares; each type's describe calls it.
    template <class T> static void describeCommon(Describe<T>& d) { d.template field<&Collider::isTrigger>("isTrigger"); }

protected:
    explicit Collider(Kind k);

private:
    friend class PhysicsWorld;
    Kind kind_;
    uint32_t serial_;
    ColliderRec* rec_ = nullptr;  // owned by the world while inWorld()
    ColliderRec* spare_ = nullptr;  // the record the world keeps for it while switched off
};

}  // namespace rt
