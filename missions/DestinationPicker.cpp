#include "missions/DestinationPicker.h"

#include "missions/HeroTouch.h"
#include "missions/RescueController.h"
#include "platform/core/log.h"

namespace rt {

void DestinationPicker::OnTriggerEnter(Collider& other) {
    // The hero's head and body boxes may enter in the same step: only the first counts.
    if (!isActiveAndEnabled() || !isHeroCollider(other)) return;
    GameObject* mission = GameObject::FindWithTag("GameController");
    RescueController* rescue = mission ? mission->GetComponent<RescueController>() : nullptr;
    if (rescue) rescue->updatecontroles();
    else Log::warning("DestinationPicker '" + gameObject().name + "': no RescueController on the mission object");
    gameObject().SetActive(false);
    Log::info("player");
}

}  // namespace rt
