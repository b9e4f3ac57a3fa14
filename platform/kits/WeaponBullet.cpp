#include "platform/kits/WeaponBullet.h"

#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

namespace rt {

void WeaponBullet::OnEnable() {
    age = 0;
    // A bullet with a body flies by physics (so it reports contacts); one without is moved here.
    if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>(); rb && !rb->isKinematic) {
        rb->setVelocity(transform().forward() * Speed);
        rb->setAngularVelocity({});
    }
}

void WeaponBullet::Update() {
    age += Time::deltaTime();
    if (age >= LifeTime) {
        End();
        return;
    }
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb || rb->isKinematic) transform().translate(Vec3::forward() * (Speed * Time::deltaTime()));
}

void WeaponBullet::OnCollisionEnter(const Collision&) {
    if (EndOnContact) End();
}

void WeaponBullet::End() {
    if (pooled_) gameObject().SetActive(false);
    else GameObject::Destroy(&gameObject());
}

}  // namespace rt
