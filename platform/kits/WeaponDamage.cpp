/*
 * Wears down hit points and, when they run out, spawns the effect and schedules the removal.
 */
#include "platform/kits/WeaponDamage.h"

namespace rt {

void WeaponDamage::ApplyDamage(int amount) {
    if (dead || amount <= 0) return;
    HP -= amount;
    if (HP > 0) return;
    // During a DestroyDelay the object can still be hit; dead prevents a second effect.
    dead = true;
    if (const GameObject* fx = Effect.get()) {
        GameObject* c = GameObject::Instantiate(*fx, transform().position(), transform().rotation());
        c->SetActive(true);  // the template may be a switched-off scene object
        if (EffectLifeTime > 0) GameObject::Destroy(c, EffectLifeTime);
    }
    GameObject::Destroy(&gameObject(), DestroyDelay > 0 ? DestroyDelay : 0.0f);
}

}  // namespace rt
