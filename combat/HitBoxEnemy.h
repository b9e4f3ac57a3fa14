// One hittable body part of a character (head, torso, limbs): takes a hit from an attack
// collider or a bullet at most once per 1.5 s and hands it to the character's HealthManager.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class HealthManager;

class HitBoxEnemy final : public Component {
public:
    static constexpr float kGuardSeconds = 1.5f;  // a hit box takes one hit per this long

    ObjectRef<GameObject> parentobj;  // the character root with the HealthManager, tagged "Player" or "Enemy"
    bool resetanim = true;            // open to a hit

    // Bullets hit by collision only when they are copies of one of the three bullet templates.
    static bool isBulletCopy(std::string_view name);

    void ondamage();  // kills the character at once (the large form's blows, explosions)
    void onresetcharacterhit();

    void Start() override;
    void OnCollisionEnter(const Collision& col) override;
    void OnTriggerEnter(Collider& other) override;

    static void describe(Describe<HitBoxEnemy>& d) {
        d.field<&HitBoxEnemy::parentobj>("parentobj");
        d.field<&HitBoxEnemy::resetanim>("resetanim");
        d.handler<&HitBoxEnemy::ondamage>("ondamage");
        d.handler<&HitBoxEnemy::onresetcharacterhit>("onresetcharacterhit");
    }

private:
    // Closes the guard and routes the hit by the character's tag; exactly one of col, other is set.
    void accept(const Collision* col, Collider* other);
    HealthManager* health();
};

}  // namespace rt
