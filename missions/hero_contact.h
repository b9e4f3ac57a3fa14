// Whether a contact came from the hero: the touching collider's object is tagged "Player",
// or it is a part (a hit box, a limb) of a body whose object is.
#pragma once

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace rt {

inline bool isHeroCollider(const Collider* c) {
    if (!c) return false;
    if (c->gameObject().CompareTag("Player")) return true;
    const Rigidbody* body = c->attachedRigidbody();
    return body && body->gameObject().CompareTag("Player");
}

inline bool isHeroContact(const Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag("Player")) return true;
    if (c.rigidbody && c.rigidbody->gameObject().CompareTag("Player")) return true;
    return isHeroCollider(c.collider);
}

}  // namespace rt
