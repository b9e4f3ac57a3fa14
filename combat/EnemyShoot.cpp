/*
 * Runs a standing gunman: the per-frame step checks for a target, for death, for a cutscene and
 * for range, in that order, and only then aims and queues a delayed launch by name. Death sets a
 * flag that stops this step for good, then schedules the body's switch-off and reports the defeat.
 * The two free functions keep no state, so other characters can share them.
 */
#include "combat/EnemyShoot.h"

#include <cmath>

#include "gameplay/CutScene.h"
#include "missions/ObjectiveHandler.h"
#include "platform/core/log.h"
#include "platform/kits/WeaponLauncher.h"

namespace rt {

void faceFlat(Transform& me, Vec3 target) {
    const Vec3 p = me.position();
    const Vec3 d{target.x - p.x, 0, target.z - p.z};
    // Under 0.1 mm of horizontal offset (1e-4 squared is 1e-8) there is no usable direction, so
    // the old rotation stays.
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    me.setRotation(Quat::lookRotation(d));
}

void reportDefeat(const GameObject& who) {
    if (ObjectiveHandler* oh = ObjectiveHandler::instance.get()) oh->EnemyKilled();
    else Log::warning("'" + who.name + "' defeated but no ObjectiveHandler runs");
}

void EnemyShoot::Update() {
    GameObject* target = Target.get();
    if (!target) {
        if (!warned_) {
            warned_ = true;
            Log::error("EnemyShoot on '" + gameObject().name + "': no Target set");
        }
        return;
    }
    if (dead || CutScene::playing()) return;  // holds fire while the player cannot act
    const Vec3 hero = target->transform().position();
    // Height counts: a hero 12 m away and 16 m up is exactly 20 m off, which is already out of
    // range.
    if (rt::distance(transform().position(), hero) >= kRange) return;
    if (Animator* a = anim.get()) a->SetBool("Shoot", true);
    faceFlat(transform(), hero);
    Invoke("LaunchWeapon", kFireDelay);
}

void EnemyShoot::LaunchWeapon() {
    // An index outside the list, or any index into an empty list, fires nothing.
    if (CurrentWeapon < 0 || size_t(CurrentWeapon) >= WeaponLists.size()) return;
    GameObject* w = WeaponLists[size_t(CurrentWeapon)].get();
    if (!w) return;
    if (WeaponLauncher* l = w->GetComponent<WeaponLauncher>()) l->Shoot();
}

void EnemyShoot::Die() {
    if (dead) return;  // one death, one report
    dead = true;
    if (Animator* a = anim.get()) a->SetTrigger("Dead");
    if (GameObject* gun = shoot.get()) GameObject::Destroy(gun);
    Invoke("offthis_obj", kBodyGoneSeconds);
    reportDefeat(gameObject());
}

void EnemyShoot::onHit() {
    if (Animator* a = anim.get()) a->SetTrigger("Hit");
}

void EnemyShoot::offthis_obj() { gameObject().SetActive(false); }

}  // namespace rt
