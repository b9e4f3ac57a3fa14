#include "combat/ShooterControler.h"

#include <cmath>

#include "combat/EnemyShoot.h"
#include "gameplay/CutScene.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kits/WeaponLauncher.h"

namespace rt {

void ShooterControler::Start() {
    animator = gameObject().GetComponent<Animator>();
    patrol_ = gameObject().GetComponent<NavMeshMovementPoints>();
    YPrevAngle = transform().eulerAngles().y;
}

// The gun model is the parent of the launcher object. It is switched only on a change, since
// Update calls this every frame.
void ShooterControler::showGun(bool on) {
    GameObject* w = Weaponshoot.get();
    GameObject* gun = w ? w->transform().parent() : nullptr;
    if (gun && gun->activeSelf() != on) gun->SetActive(on);
}

void ShooterControler::Update() {
    Transform& me = transform();
    GameObject* target = Target.get();
    NavMeshAgent* agent = navAgent.get();
    if (!target || !agent) {
        if (!warned_) {
            warned_ = true;
            Log::error("ShooterControler on '" + gameObject().name + "': " + (!target ? "no Target" : "no navAgent") + " set");
        }
        return;
    }
    const Vec3 hero = target->transform().position();
    distance = rt::distance(me.position(), hero);
    if (!dead)
        if (NavMeshMovementPoints* patrol = patrol_.get()) {
            if (distance < max_followdistance) patrol->canMove = false;
            else if (distance > max_followdistance) patrol->canMove = true;
        }
    if (dead) return;

    Animator* a = animator.get();
    if (distance < max_followdistance) {
        if (!agent->enabled()) agent->setEnabled(true);
        agent->stoppingDistance = stopdistance;
        agent->SetDestination(hero);
        if (a) a->SetFloat("speed", agent->speed > 0 ? agent->velocity().length() / agent->speed : 0.0f);
    }
    canPunch = distance <= agent->stoppingDistance;
    showGun(canPunch);
    if (a) a->SetBool("canPunch", canPunch);

    m_Yaw = deltaAngle(YPrevAngle, me.eulerAngles().y);
    if (a) a->SetFloat("yaw", m_Yaw);

    if (canPunch && !CutScene::playing()) {  // holds fire while the player cannot act
        if (a) {
            AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
            if (s.IsName("OfficerGun") && s.normalizedTime > kShotFrom) LaunchWeapon();
        }
        if (distance < kFacingRange) faceFlat(me, hero);
        if (rate > firerate) {
            if (a) a->SetTrigger("Fire");
            rate = 0;
        } else {
            rate += Time::deltaTime();
        }
    }
    // Kept like the brawler's, so "yaw" is the turn of one frame rather than since the start.
    YPrevAngle = me.eulerAngles().y;
}

void ShooterControler::LaunchWeapon() {
    GameObject* w = Weaponshoot.get();
    WeaponLauncher* l = w ? w->GetComponent<WeaponLauncher>() : nullptr;
    if (l) l->Shoot();
    else if (!warned_) {
        warned_ = true;
        Log::warning("ShooterControler on '" + gameObject().name + "': Weaponshoot has no WeaponLauncher");
    }
}

void ShooterControler::Die() {
    if (dead) return;  // one death, one report
    dead = true;
    if (Animator* a = animator.get()) a->SetTrigger("Dead");
    showGun(false);
    Invoke("offthis_obj", kBodyGoneSeconds);
    reportDefeat(gameObject());
}

void ShooterControler::onHit() {
    if (Animator* a = animator.get()) a->SetTrigger("Hit");
}

void ShooterControler::offthis_obj() { gameObject().SetActive(false); }

}  // namespace rt
