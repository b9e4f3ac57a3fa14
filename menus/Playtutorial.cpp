// The tutorial pick-up animation.
#include "menus/Playtutorial.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace rt {

void Playtutorial::Start() {
    Invoke("readytopick", kAnimAt);
    Invoke("makechild", kAttachAt);
}

void Playtutorial::readytopick() {
    GameObject* p1 = player1.get();
    Animator* anim = p1 ? p1->GetComponent<Animator>() : nullptr;
    if (!anim) {
        Log::warning("Playtutorial: player1 has no animator");
        return;
    }
    anim->SetTrigger("playanim");
}

void Playtutorial::makechild() {
    GameObject* p = player.get();
    GameObject* p1 = player1.get();
    if (!p || !p1) {
        Log::warning("Playtutorial: player or player1 is not set");
        return;
    }
    p1->transform().setParent(p);
    // The holder's local pose, taken as a world pose: the same place when the holder is a root.
    p1->transform().setPosition(p->transform().localPosition());
    p1->transform().setRotation(p->transform().localRotation());
}

}  // namespace rt
