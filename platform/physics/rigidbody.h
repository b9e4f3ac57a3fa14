// A rigidbody moves its object by physics: gravity, forces, torques, contacts.
// Kinematic bodies follow their object's transform and push dynamic ones; the
// switch between the two works at run time (props stand kinematic until struck).
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"

namespace rt {

// How AddForce and AddTorque read their argument.
enum class ForceMode {
    Force,           // newtons (N·m for torque), over the next step
    Acceleration,    // m/s^2 over the next step, whatever the mass
    Impulse,         // N·s, applied at once
    VelocityChange,  // m/s, applied at once, whatever the mass
};

// Bits of Rigidbody::constraints; axes are world axes.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

enum class CollisionDetectionMode { Discrete, Continuous };
template <> struct EnumNames<CollisionDetectionMode> {
    static constexpr std::array<const char*, 2> names{"Discrete", "Continuous"};
};
template <> struct EnumNames<ForceMode> {
    static constexpr std::array<const char*, 4> names{"Force", "Acceleration", "Impulse", "VelocityChange"};
};

struct BodyRec;

class Rigidbody final : public Component {
public:
    // Scene-editable; changes made at run time take effect at the next step or the
    // next call on this body, whichever comes first.
    float mass = 1.0f;           // kg, > 0
    float drag = 0.0f;           // 1/s; velocity shrinks by 1/(1 + drag * dt) per step
    float angularDrag = 0.05f;   // 1/s, the same for spin
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = FreezeNone;  // RigidbodyConstraints bits
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    ~Rigidbody() override;

    bool freezeRotation() const { return (constraints & FreezeRotation) == FreezeRotation; }
    void setFreezeRotation(bool on) { constraints = on ? (constraints | FreezeRotation) : (constraints & ~FreezeRotation); }

    Vec3 velocity() const;         // m/s
    void setVelocity(Vec3 v);      // ignored while kinematic
    Vec3 angularVelocity() const;  // rad/s about world axes
    void setAngularVelocity(Vec3 w);
    Vec3 position() const;         // of the body (its object's position)
    Quat rotation() const;

    // Forces and torques; ignored while kinematic (a switch to dynamic just before counts).
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    // Moves the body's object; a kinematic body sweeps there in the next step and
    // pushes what lies in the way, a dynamic one is placed there keeping its velocity.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(Describe<Rigidbody>& d) {
        d.field<&Rigidbody::mass>("mass");
        d.field<&Rigidbody::drag>("drag");
        d.field<&Rigidbody::angularDrag>("angularDrag");
        d.field<&Rigidbody::useGravity>("useGravity");
        d.field<&Rigidbody::isKinematic>("isKinematic");
        d.field<&Rigidbody::constraints>("constraints");
        d.field<&Rigidbody::collisionDetectionMode>("collisionDetectionMode");
    }

private:
    friend class PhysicsWorld;
    BodyRec* rec_ = nullptr;  // owned by the world while the body is in it
    Vec3 pendingVelocity_, pendingAngularVelocity_;  // set before the body joined the world
};

}  // namespace rt
