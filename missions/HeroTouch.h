// Whether a collider that touched a mission zone belongs to the hero: the collider's own
// object is tagged "Player", or it is a part (a hit box) of the body tagged "Player".
#pragma once

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rt {

inline bool isHeroCollider(const Collider& c) {
    if (c.gameObject().CompareTag("Player")) return true;
    const Rigidbody* body = c.attachedRigidbody();
    return body && body->gameObject().CompareTag("Player");
}

}  // namespace rt
