#include "missions/Firechecker.h"

#include "missions/HeroTouch.h"

namespace rt {

void Firechecker::OnTriggerEnter(Collider& other) {
    if (!isHeroCollider(other)) return;
    ++heroParts_;
    Firecheck = true;
}

void Firechecker::OnTriggerExit(Collider& other) {
    if (!isHeroCollider(other) || heroParts_ == 0) return;
    // The hero has left when the last of its parts has.
    if (--heroParts_ == 0) Firecheck = false;
}

void Firechecker::OnDisable() {
    // No exit reaches a zone that is switched off or unloaded: the flag must not outlive it.
    if (heroParts_ == 0) return;
    heroParts_ = 0;
    Firecheck = false;
}

}  // namespace rt
