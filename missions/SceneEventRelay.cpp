#include "missions/SceneEventRelay.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rt {

void SceneEventRelay::Fire() {
    if (once && fired > 0) return;
    ++fired;
    onEvent.invoke();
}

void SceneEventRelay::OnEnable() {
    if (when != When::AfterDelay) return;
    CancelInvoke("Fire");  // switched off and on again: the delay starts over
    Invoke("Fire", delay < 0 ? 0 : delay);
}

void SceneEventRelay::OnDisable() {
    if (when == When::AfterDelay) CancelInvoke("Fire");
    // Only the object's own switch counts: a parent switched off or the scene going away
    // leaves activeSelf on, and so does disabling this component.
    if (when == When::SwitchedOff && !gameObject().activeSelf() && !gameObject().destroyRequested()) Fire();
}

void SceneEventRelay::OnTriggerEnter(Collider& other) {
    if (when != When::TriggerEntered) return;
    if (!tag.empty() && !other.gameObject().CompareTag(tag)) {
        // A part of a body (a hit box under the hero) enters for the body it belongs to.
        Rigidbody* body = other.attachedRigidbody();
        if (!body || !body->gameObject().CompareTag(tag)) return;
    }
    Fire();
}

}  // namespace rt
