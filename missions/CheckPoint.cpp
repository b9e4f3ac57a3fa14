// Checkpoints and prompt zones reached by the hero.
#include "missions/CheckPoint.h"

#include "missions/ObjectiveHandler.h"
#include "missions/hero_contact.h"
#include "platform/core/log.h"

namespace rt {

void CheckPoint::OnCollisionEnter(const Collision& c) {
    if (isHeroContact(c)) reached();
}

void CheckPoint::OnTriggerEnter(Collider& other) {
    if (isHeroCollider(&other)) reached();
}

void CheckPoint::reached() {
    // Several parts of the hero may touch in the same step: only the first one counts.
    if (!gameObject().activeSelf()) return;
    if (ObjectiveHandler* h = ObjectiveHandler::instance.get()) h->Progressed();
    else Log::warning("CheckPoint: no objective tracker in the scene");
    gameObject().SetActive(false);
}

void Textshower::OnCollisionEnter(const Collision& c) {
    if (!isHeroContact(c)) return;
    GameObject* mission = GameObject::FindWithTag("GameController");
    ObjectiveHandler* h = mission ? mission->GetComponent<ObjectiveHandler>() : nullptr;
    if (!h) {
        Log::warning("Textshower: no objective tracker on the mission object");
        return;
    }
    h->settextontext(Text);
}

}  // namespace rt
