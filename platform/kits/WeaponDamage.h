// The weapon kit's damage receiver: hit points on an object that bullets and blasts wear down;
// when they run out the object is removed, with a copy of its death effect left where it stood.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class WeaponDamage final : public Component {
public:
    int HP = 100;                       // hit points left; the object goes at 0 or below
    ObjectRef<GameObject> Effect;       // death effect template; may be empty
    float EffectLifeTime = 0;           // s the effect copy lives; 0: it removes itself
    float DestroyDelay = 0;             // s from death to removal

    bool dead = false;

    // Lowers HP by amount (negative amounts are ignored); the first time HP reaches 0 the
    // effect is spawned and the object removed. Later calls change nothing.
    void ApplyDamage(int amount);

    static void describe(Describe<WeaponDamage>& d) {
        d.field<&WeaponDamage::HP>("HP");
        d.field<&WeaponDamage::Effect>("Effect");
        d.field<&WeaponDamage::EffectLifeTime>("EffectLifeTime");
        d.field<&WeaponDamage::DestroyDelay>("DestroyDelay");
        d.field<&WeaponDamage::dead>("dead");
        d.handler<&WeaponDamage::ApplyDamage>("ApplyDamage");
    }
};

}  // namespace rt
