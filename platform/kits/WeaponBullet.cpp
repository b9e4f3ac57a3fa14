/*
 * Flies a bullet from launch to end, with flying_ gating both the ageing and the ways to end. A
 * non-kinematic body gets its velocity once and physics carries it; otherwise Update moves the
 * transform. Lifetime and contact both lead to End, which parks pooled copies and destroys others.
 * launch and park are a pair: park saves the gravity setting and switches colliders off, launch
 * restores both.
 */
#include "platform/kits/WeaponBullet.h"

#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rt {

void WeaponBullet::Awake() { colliders_ = gameObject().GetComponentsInChildren<Collider>(true); }

void WeaponBullet::OnEnable() {
    if (pooled_) return;  // a pooled copy flies only when its launcher launches it
    age = 0;
    flying_ = true;
    // A bullet with a body flies by physics (so it reports contacts); one without is moved here.
    if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>(); rb && !rb->isKinematic) {
        rb->setVelocity(transform().forward() * Speed);
        rb->setAngularVelocity({});
    }
}

void WeaponBullet::setColliders(bool on) {
    for (Collider* c : colliders_)
        if (c->enabled() != on) c->setEnabled(on);
}

void WeaponBullet::launch(Vec3 pos, Quat rot) {
    transform().setPosition(pos);
    transform().setRotation(rot);
    setColliders(true);
    age = 0;
    flying_ = true;
    if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>(); rb && !rb->isKinematic) {
        // gravity_ holds the body's setting only after a park, so a pooled copy must have been
        // parked before it is launched.
        rb->useGravity = gravity_;
        rb->setVelocity(transform().forward() * Speed);
        rb->setAngularVelocity({});
    }
}

void WeaponBullet::park() {
    flying_ = false;
    setColliders(false);
    if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>(); rb && !rb->isKinematic) {
        gravity_ = rb->useGravity;
        rb->useGravity = false;  // it waits where it is put
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
    Vec3 p = transform().position();
    transform().setPosition({p.x, kParkDepth, p.z});
}

void WeaponBullet::Update() {
    if (!flying_) return;
    age += Time::deltaTime();
    if (age >= LifeTime) {
        End();
        return;
    }
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb || rb->isKinematic) transform().translate(Vec3::forward() * (Speed * Time::deltaTime()));
}

void WeaponBullet::OnCollisionEnter(const Collision&) {
    if (flying_ && EndOnContact) End();
}

void WeaponBullet::End() {
    // A second End must not reach park again: it would save the already cleared useGravity, and
    // later launches would fly without gravity.
    if (!flying_) return;
    if (pooled_) park();
    else GameObject::Destroy(&gameObject());
}

}  // namespace rt
