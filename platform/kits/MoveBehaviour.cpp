// Walking and running at the stick's pace, jumps, the animator's locomotion values and footsteps.
#include "platform/kits/MoveBehaviour.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/kits/CharacterMotor.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/physics/physics.h"

namespace rt {

namespace {
constexpr float kWalkClip = 1.3f;   // m/s the walk clip covers
constexpr float kRunClip = 3.8f;    // m/s the run clip covers
constexpr float kCoyote = 0.15f;    // s off the ground before the animator hears of it
}  // namespace

float locomotionBlend(float v) {
    if (!(v > 0)) return 0;
    if (v <= kWalkClip) return 0.5f * v / kWalkClip;
    return std::min(1.0f, 0.5f + 0.5f * (v - kWalkClip) / (kRunClip - kWalkClip));
}

void MoveBehaviour::onActivated(ThirdPersonController&) {
    // Back on foot after another behaviour (flight) held the character: footsteps again.
    if (wasOverridden_) soundcheck = true;
    wasOverridden_ = false;
}

void MoveBehaviour::onDeactivated(ThirdPersonController&) {
    wasOverridden_ = true;
    speed_ = 0;
}

void MoveBehaviour::behaviourUpdate(ThirdPersonController& c, float dt) {
    Vec3 dir = offjoystickinput ? Vec3{} : c.moveDirection();
    const float mag = std::min(1.0f, dir.length());
    const float target = mag <= 0.5f ? walkSpeed * (mag / 0.5f) : lerp(walkSpeed, runSpeed, (mag - 0.5f) / 0.5f);
    speed_ += (target - speed_) * (speedDampTime > 0 ? clamp01(dt / speedDampTime) : 1.0f);
    if (std::fabs(speed_) < 1e-4f) speed_ = 0;
    if (mag > 1e-3f) {
        heading_ = dir / dir.length();
        c.turnTowards(heading_, dt);
    }
    const Vec3 hv = heading_ * (speed_ * metresPerUnit);

    CharacterMotor* m = c.motor();
    const bool wantJump = jumpRequested_ || (!offjoystickinput && Input::GetButtonDownForPlay("Jump"));
    jumpRequested_ = false;
    Animator* a = c.animator();
    if (wantJump && (!m || m->isGrounded())) {
        if (m) m->launch(std::sqrt(2.0f * std::fabs(Physics::gravity.y * m->gravityScale) * jumpHeight));
        if (a) a->SetTrigger("Jump");
    }

    float ground = speed_ * metresPerUnit;
    bool grounded = true;
    if (m) {
        m->move(hv, dt);
        const Vec3 v = m->velocity();
        ground = std::min(ground, std::hypot(v.x, v.z));
        grounded = m->isGrounded();
    } else {
        transform().setPosition(transform().position() + hv * dt);
    }
    airTime_ = grounded ? 0.0f : airTime_ + dt;
    if (a) {
        a->SetFloat("speed", locomotionBlend(ground));
        a->SetBool("Grounded", airTime_ < kCoyote);
    }
    if (grounded) footstep(ground, dt);
}

void MoveBehaviour::footstep(float groundSpeed, float dt) {
    if (!soundcheck || footsteps.empty() || groundSpeed < 0.5f) {
        stepTimer_ = 0;
        return;
    }
    // One step per half walk cycle: 0.5 s at a walk, 0.33 s at a run.
    const float blend = locomotionBlend(groundSpeed);
    const float interval = blend <= 0.5f ? 0.5f : lerp(0.5f, 0.33f, (blend - 0.5f) / 0.5f);
    stepTimer_ += dt;
    if (stepTimer_ < interval) return;
    stepTimer_ -= interval;
    const AssetRef<AudioClip>& clip = footsteps[nextClip_++ % footsteps.size()];
    if (!clip) return;
    if (AudioSource* src = gameObject().GetComponent<AudioSource>(); src && src->isActiveAndEnabled())
        src->PlayOneShot(clip, footstepVolume);
    else
        AudioSource::PlayClipAtPoint(clip, transform().position(), footstepVolume);
}

}  // namespace rt
