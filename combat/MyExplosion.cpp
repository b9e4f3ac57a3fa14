/*
 * Start sets one timer, and Exlode then does all the work in a single pass over the colliders
 * found in the sphere. For each one it turns this object towards the body, deals damage through
 * the receivers the body carries, and pushes it. push takes its direction from this object's own
 * transform, so the turn has to come before the push.
 */
#include "combat/MyExplosion.h"

#include "combat/HitBoxEnemy.h"
#include "combat/ShooterHealth.h"
#include "platform/core/log.h"
#include "platform/kits/WeaponDamage.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rt {

void MyExplosion::Start() {
    // Exlode divides by Radius, so zero must not get through.
    if (Radius <= 0) {
        Log::warning("MyExplosion on '" + gameObject().name + "': Radius must be positive; using 0.01 m");
        Radius = 0.01f;
    }
    Invoke("Exlode", ExplosionDelay);
}

// For Forward_Up the lift is half the forward force: m = 800 gives 800 forward and 400 up. An
// unknown direction returns before any spin is added.
bool MyExplosion::push(Rigidbody& rb, float m, Vec3 spinAxis) {
    const Vec3 fwd = transform().forward();
    const Vec3 up = transform().up();
    switch (forceDirection) {
        case forceDirections::Forward: rb.AddForce(fwd * m); break;
        case forceDirections::Up: rb.AddForce(up * m); break;
        case forceDirections::Forward_Up: rb.AddForce(fwd * m + up * (m * 0.5f)); break;
        default: return false;
    }
    rb.AddRelativeTorque(spinAxis * kTorque);
    return true;
}

void MyExplosion::Exlode() {
    Transform& me = transform();
    const Vec3 centre = me.position() + CenterOffset;
    Physics::OverlapSphereNonAlloc(centre, Radius, found_, DetectLayer);
    for (Collider* c : found_) {
        if (!c || c->destroyRequested()) continue;
        GameObject& o = c->gameObject();
        const Vec3 p = o.transform().position();
        const float d = rt::distance(p, centre);
        // Face the body horizontally: forward then points from the blast to it.
        const Vec3 flat{p.x, me.position().y, p.z};
        // A body straight above or below leaves no horizontal direction to face, so the previous
        // facing is kept.
        if (rt::distance(flat, me.position()) > 1e-5f) me.lookAt(flat);

        if (WeaponDamage* wd = o.GetComponent<WeaponDamage>()) wd->ApplyDamage(kDamage);
        if (HitBoxEnemy* hb = o.GetComponent<HitBoxEnemy>()) hb->ondamage();
        if (ShooterHealth* sh = o.GetComponent<ShooterHealth>()) sh->EnemyHealth();

        // 1 at the centre, 0 at the rim; below 0 for a body whose origin lies outside although its collider reaches in.
        const float f = (Radius - d) / Radius;
        const Vec3 spin = o.transform().forward();
        Rigidbody* own = o.GetComponent<Rigidbody>();
        if (own && own->isKinematic && o.CompareTag("Trafficcarparts")) {
            // The car keeps its own part, switched off, while a loose copy is made non-kinematic
            // and thrown.
            GameObject* part = GameObject::Instantiate(o, p, o.transform().rotation());
            if (Rigidbody* prb = part->GetComponent<Rigidbody>()) {
                prb->isKinematic = false;
                push(*prb, f * pushForce, spin);
            }
            GameObject::Destroy(part, kPartSeconds);
            o.SetActive(false);
        }
        if (Rigidbody* rb = c->attachedRigidbody()) push(*rb, f * pushForce, spin);
    }
    found_.clear();
    GameObject::Destroy(&gameObject());
}

}  // namespace rt
