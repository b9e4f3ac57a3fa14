// What an attack collider deals by touch: the hero's fists and feet, an enemy's fists, a
// bullet. The hit box it touches forwards it to the victim's HealthManager.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class damageGiver final : public Component {
public:
    int DamageToGive = 10;         // hit points per accepted hit
    ObjectRef<GameObject> HitFx;   // effect template spawned where a collision hit lands; may be empty

    static void describe(Describe<damageGiver>& d) {
        d.field<&damageGiver::DamageToGive>("DamageToGive");
        d.field<&damageGiver::HitFx>("HitFx");
    }
};

}  // namespace rt
