/*
 * Turns contacts on one body part into hits on the HealthManager of the character in parentobj.
 * The collision and trigger callbacks filter by tag and guard, collisions also by bullet name,
 * then meet in accept(), which closes the guard and chooses between ordinary damage and an
 * outright kill.
 */
#include "combat/HitBoxEnemy.h"

#include "combat/HealthManager.h"
#include "combat/HitFeedback.h"
#include "combat/HulkTransformManager_AR.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace rt {

// Whole names are compared, so a bullet spawned under another name does nothing on collision.
bool HitBoxEnemy::isBulletCopy(std::string_view name) {
    return name == "bullet_normal(Clone)" || name == "bullet_normal spider(Clone)" || name == "bullet_normal 1(Clone)";
}

void HitBoxEnemy::Start() { resetanim = true; }

HealthManager* HitBoxEnemy::health() {
    GameObject* p = parentobj.get();
    HealthManager* h = p ? p->GetComponent<HealthManager>() : nullptr;
    if (!h) Log::warning("HitBoxEnemy '" + gameObject().path() + "': parentobj has no HealthManager; hit lost");
    return h;
}

void HitBoxEnemy::OnCollisionEnter(const Collision& col) {
    GameObject* o = col.gameObject;
    if (!o || !o->CompareTag("Hit") || !resetanim || !isBulletCopy(o->name)) return;
    accept(&col, nullptr);
}

void HitBoxEnemy::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Hit") || !resetanim) return;
    accept(nullptr, &other);
}

void HitBoxEnemy::accept(const Collision* col, Collider* other) {
    // The guard closes whatever the character turns out to be.
    resetanim = false;
    // Until this timer reopens the guard, further contacts are dropped without damage.
    Invoke("onresetcharacterhit", kGuardSeconds);
    GameObject* p = parentobj.get();
    if (!p) {
        Log::warning("HitBoxEnemy '" + gameObject().path() + "': parentobj is not set; hit lost");
        return;
    }
    bool enemy = p->CompareTag("Enemy");
    if (!enemy && !p->CompareTag("Player")) return;
    // In this form one accepted contact kills an enemy whatever its hp; the hero still takes
    // ordinary damage.
    if (enemy && HulkTransformManager_AR::isHulk) {
        ondamage();
        if (other) HitFeedback::blow(*p, *other);
        return;
    }
    HealthManager* h = health();
    if (!h) return;
    // Each callback passes exactly one non-null pointer, so without col, other is set.
    if (col) h->OnHit(*col);
    else h->OnHit(*other);
    if (other) HitFeedback::blow(*p, *other);
}

void HitBoxEnemy::ondamage() {
    if (HealthManager* h = health()) h->OnHit();
}

void HitBoxEnemy::onresetcharacterhit() { resetanim = true; }

}  // namespace rt
