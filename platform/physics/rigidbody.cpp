// Rigidbody: its velocity, forces, moves and sleep, applied to its Bullet body.
#include "platform/physics/rigidbody.h"

#include "platform/core/object.h"
#include "platform/physics/world.h"

namespace rt {

namespace {

// Brings field changes into Bullet first (a switch to dynamic just before a push counts).
btRigidBody* ready(Rigidbody& rb) {
    PhysicsWorld& w = PhysicsWorld::get();
    w.prepare(rb);
    // Null while the body is outside the world, so every caller here tests for it before use.
    return w.bulletBody(rb);
}

}  // namespace

Rigidbody::~Rigidbody() {
    // Without a record there is nothing to leave, and calling get() would create the world if it
    // did not yet exist.
    if (rec_) PhysicsWorld::get().removeBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::get().addBody(*this); }
// removeBody saves both velocities as pending, so a dynamic body switched on again resumes its
// motion.
void Rigidbody::OnDisable() { PhysicsWorld::get().removeBody(*this); }
void Rigidbody::OnDestroy() { PhysicsWorld::get().removeBody(*this); }

Vec3 Rigidbody::velocity() const {
    const btRigidBody* b = PhysicsWorld::get().bulletBody(*this);
    return b ? rtv(b->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    btRigidBody* b = ready(*this);
    if (!b) {
        pendingVelocity_ = v;
        return;
    }
    // Tested after ready, which has already carried a change of isKinematic into Bullet.
    if (isKinematic) return;
    // Frozen axes have factor 0: with FreezePositionY, (3, 5, 0) becomes (3, 0, 0).
    b->setLinearVelocity(bt(v) * b->getLinearFactor());
    b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = PhysicsWorld::get().bulletBody(*this);
    return b ? rtv(b->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    btRigidBody* b = ready(*this);
    if (!b) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (isKinematic) return;
    b->setAngularVelocity(bt(w) * b->getAngularFactor());
    b->activate(true);
}

Vec3 Rigidbody::position() const {
    // A transform moved since the last sync does not show here: the body keeps its old pose until
    // then.
    const btRigidBody* b = PhysicsWorld::get().bulletBody(*this);
    return b ? rtv(b->getWorldTransform().getOrigin()) : gameObject().transform().position();
}

Quat Rigidbody::rotation() const {
    const btRigidBody* b = PhysicsWorld::get().bulletBody(*this);
    return b ? rtq(b->getWorldTransform().getRotation()) : gameObject().transform().rotation();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* b = ready(*this);
    if (!b || isKinematic) return;
    btVector3 f = bt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        // Dividing by the inverse mass multiplies by the mass: 3 m/s^2 on 2 kg is 3 / 0.5 = 6 N. A
        // kinematic body's inverse mass is 0, so the return above must come first.
        case ForceMode::Acceleration: b->applyCentralForce(f / b->getInvMass()); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* b = ready(*this);
    if (!b || isKinematic) return;
    // Bullet takes the offset from the body's origin, which is its centre of mass here: (0, 1, 0)
    // with force (2, 0, 0) adds torque (0, 0, -2).
    btVector3 rel = bt(worldPoint) - b->getWorldTransform().getOrigin();
    btVector3 f = bt(force);
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f / b->getInvMass(), rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(f / b->getInvMass(), rel); break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* b = ready(*this);
    if (!b || isKinematic) return;
    btVector3 t = bt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: {
            // Torque giving this angular acceleration: R * I * R^T * a.
            const btMatrix3x3& r = b->getWorldTransform().getBasis();
            // Inertia is one number per axis only in the body's own axes, so the vector is turned
            // into them, scaled and turned back: inertia 2 and 3 rad/s^2 about x need 6 N·m.
            btVector3 local = r.transpose() * t;
            b->applyTorque(r * (local * b->getLocalInertia()));
            break;
        }
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) { AddTorque(rotation() * localTorque, mode); }

// Only the transform is written; the next sync carries it to Bullet.
void Rigidbody::MovePosition(Vec3 p) { gameObject().transform().setPosition(p); }
void Rigidbody::MoveRotation(Quat q) { gameObject().transform().setRotation(q); }

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = PhysicsWorld::get().bulletBody(*this);
    // A body that Bullet merely wants to put to sleep still counts as awake.
    return b && !isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = ready(*this); b && !isKinematic) b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = ready(*this);
    if (!b || isKinematic) return;
    // Cleared first, or the old motion would resume when something wakes the body.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

}  // namespace rt
