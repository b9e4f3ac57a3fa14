// Attack animations on the hero's animator, turned to the enemy first.
#include "combat/ActionReactionAnim.h"

#include "combat/DuelStrike.h"
#include "platform/core/log.h"

namespace rt {

// A button press turns the hero to the enemy, sets the attack number and trigger on the hero's
// animator, and schedules the number's return to 0.
Animator* ActionReactionAnim::playerAnimator() const {
    GameObject* p = player.get();
    return p ? p->GetComponent<Animator>() : nullptr;
}

void ActionReactionAnim::LookAtEnemy() {
    GameObject* p = player.get();
    // back() on an empty list is undefined, so emptiness is tested first.
    GameObject* e = enemy.empty() ? nullptr : enemy.back().get();
    if (p && e) duel::face(p->transform(), e->transform().position());
}

void ActionReactionAnim::press(int hitNumber) {
    LookAtEnemy();
    Animator* a = playerAnimator();
    if (!a) {
        Log::warning("ActionReactionAnim on '" + gameObject().name + "': the player has no Animator");
        return;
    }
    a->SetInteger("HitNumber", hitNumber);
    a->SetTrigger("HitTrigger");
    Invoke("ResetHitNumber", duel::kResetSeconds);
}

void ActionReactionAnim::ResetHitNumber() {
    // Fetched again because the hero or its Animator may be gone after the delay.
    if (Animator* a = playerAnimator()) a->SetInteger("HitNumber", 0);
}

}  // namespace rt
