/*
 * Collisions and triggers both lead to struck, which accepts only the two attack tags, picks the
 * force by the striking object's name, frees the body and throws it, then schedules the sound.
 */
#include "combat/ProbAI.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rt {

// A "RightHand" blow gives 100 on a crate and 10 on a tree; a name not listed here, such as
// "LeftHand", gives 500 and 50.
float ProbAI::forceFor(bool tree, std::string_view name) {
    const bool light = name == "RightHand" || name == "RightFoot";
    if (tree) return light ? 10.0f : 50.0f;
    return light ? 100.0f : 500.0f;
}

void ProbAI::Start() { force = gameObject().CompareTag("tree") ? 50.0f : 500.0f; }

void ProbAI::OnCollisionEnter(const Collision& c) {
    if (c.gameObject) struck(*c.gameObject);
}

void ProbAI::OnTriggerEnter(Collider& other) { struck(other.gameObject()); }

void ProbAI::struck(GameObject& by) {
    if (!by.CompareTag("HammerJump") && !by.CompareTag("Hit")) return;
    // Overwrites the field on each accepted blow, so a value set beforehand does not affect the
    // throw.
    force = forceFor(gameObject().CompareTag("tree"), by.name);
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb) {
        Log::warning("ProbAI on '" + gameObject().name + "': no rigidbody; the blow is lost");
        return;
    }
    // Must come before the forces, because a kinematic body does not respond to them.
    rb->isKinematic = false;
    const Transform& t = by.transform();
    rb->AddForce(t.up() * force);
    rb->AddForce(t.forward() * force);
    rb->AddRelativeTorque(t.forward() * force);
    Invoke("play_Hit_Sound", kSoundDelay);
}

void ProbAI::play_Hit_Sound() {
    if (AudioSource* src = gameObject().GetComponent<AudioSource>()) src->Play();
}

}  // namespace rt
