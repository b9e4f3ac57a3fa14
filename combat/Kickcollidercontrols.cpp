/*
 * Turns a trigger touch during kick mode into a car explosion, then queues the car and schedules
 * its removal. All removals use the same delay, so the front of the queue belongs to the call that
 * is due.
 */
#include "combat/Kickcollidercontrols.h"

#include "combat/BasicBehaviour.h"
#include "combat/Explosion_G_Controllers.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace rt {

void Kickcollidercontrols::OnTriggerEnter(Collider& other) {
    // The car root sits three levels above the part its colliders hang on.
    GameObject* car = &other.gameObject();
    // Stops early at a null parent, so an object with fewer than three ancestors is ignored.
    for (int i = 0; i < 3 && car; ++i) car = car->transform().parent();
    if (!car || !car->CompareTag("TrafficCar") || !BasicBehaviour::kick_mode) return;

    GameObject* mission = GameObject::FindWithTag("GameController");
    Explosion_G_Controllers* ex = mission ? mission->GetComponent<Explosion_G_Controllers>() : nullptr;
    if (ex) ex->onExplosionCar(&gameObject(), car);
    else Log::warning("Kickcollidercontrols: no Explosion_G_Controllers on the GameController object");

    tempcar = car;
    pending_.push_back(car);
    Invoke("off_thisgameobject", kCarGoneSeconds);
}

void Kickcollidercontrols::off_thisgameobject() {
    if (pending_.empty()) return;
    GameObject* car = pending_.front().get();
    // The slot is used up even if the car is already gone, which keeps later calls matched to
    // their own kicks.
    pending_.erase(pending_.begin());
    if (car) car->SetActive(false);
}

}  // namespace rt
