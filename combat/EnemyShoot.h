// A standing shooter: while the hero is within 20 m it raises its gun, turns about the vertical
// to face the hero and asks its current weapon to fire, each request arriving 1 s after the
// frame that made it; the weapon's own fire rate decides which of them become shots.
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/describe.h"

namespace rt {

class EnemyShoot final : public Component {
public:
    static constexpr float kRange = 20.0f;        // m: the hero is engaged nearer than this
    static constexpr float kFireDelay = 1.0f;     // s from a frame in range to its fire request
    static constexpr float kBodyGoneSeconds = 5.0f;

    ObjectRef<GameObject> Target;                 // the hero
    ObjectRef<Animator> anim;
    ObjectRef<GameObject> shoot;                  // destroyed with the death (the gun in the hands)
    std::vector<ObjectRef<GameObject>> WeaponLists;  // weapon objects, each with a WeaponLauncher
    int CurrentWeapon = 0;
    bool dead = false;

    void LaunchWeapon();  // fires the current weapon, if there is one
    void Die();
    void onHit();
    void offthis_obj();

    void Update() override;

    static void describe(Describe<EnemyShoot>& d) {
        d.field<&EnemyShoot::Target>("Target");
        d.field<&EnemyShoot::anim>("anim");
        d.field<&EnemyShoot::shoot>("shoot");
        d.field<&EnemyShoot::WeaponLists>("WeaponLists");
        d.field<&EnemyShoot::CurrentWeapon>("CurrentWeapon");
        d.field<&EnemyShoot::dead>("dead");
        d.handler<&EnemyShoot::LaunchWeapon>("LaunchWeapon");
        d.handler<&EnemyShoot::Die>("Die");
        d.handler<&EnemyShoot::onHit>("onHit");
        d.handler<&EnemyShoot::offthis_obj>("offthis_obj");
    }

private:
    bool warned_ = false;
};

// Turns `me` about the vertical to face `target`'s horizontal position (nothing when directly above).
void faceFlat(Transform& me, Vec3 target);
// Reports one defeat to the running objective tracker, or logs that none runs.
void reportDefeat(const GameObject& who);

}  // namespace rt
