/*
 * Turns the hero's touch into a blast request to the mission object, followed by a delayed
 * switch-off of the touched object.
 */
#include "combat/GenomeCollisionDetector.h"

#include "combat/Explosion_G_Controllers.h"
#include "platform/core/log.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace rt {

void GenomeCollisionDetector::OnCollisionEnter(const Collision& c) {
    // The hero touches with a hit box under its body: the body's object carries the tag.
    const GameObject* o = c.gameObject;
    const GameObject* body = c.rigidbody ? &c.rigidbody->gameObject() : nullptr;
    if (!(o && o->CompareTag("Player")) && !(body && body->CompareTag("Player"))) return;
    GameObject* mission = GameObject::FindWithTag("GameController");
    Explosion_G_Controllers* ex = mission ? mission->GetComponent<Explosion_G_Controllers>() : nullptr;
    // Without the explosion service only the blast is lost: the object still disappears after the
    // delay.
    if (ex) ex->onExplosiongenome(&gameObject());
    else Log::warning("GenomeCollisionDetector: no Explosion_G_Controllers on the GameController object");
    // The object is deactivated, not destroyed, so references to it stay valid.
    Invoke("off_thisgameobject", kGoneSeconds);
}

void GenomeCollisionDetector::off_thisgameobject() { gameObject().SetActive(false); }

}  // namespace rt
