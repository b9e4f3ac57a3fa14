// Walking, running and jumping on the ground: the stick's push picks a locomotion value
// between walkSpeed (half a push) and runSpeed (a full push), the body turns to where it goes,
// the animator hears "speed", "Grounded" and "Jump", and footsteps sound while soundcheck is on.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/kits/ControllerBehaviour.h"

namespace rt {

class MoveBehaviour final : public ControllerBehaviour {
public:
    float walkSpeed = 0.15f;      // locomotion value of a half-pushed stick
    float runSpeed = 1.0f;        // locomotion value of a full push
    float metresPerUnit = 5.4f;   // m/s of ground speed per unit of locomotion value
    float speedDampTime = 0.1f;   // s to take up a new speed
    float jumpHeight = 1.2f;      // m above the take-off
    bool soundcheck = true;       // footsteps sound
    std::vector<AssetRef<AudioClip>> footsteps;  // played in turn, one per step
    float footstepVolume = 0.35f;
    bool offjoystickinput = false;  // while true the stick is ignored (cut-scenes hold the hero)

    void setsoundcheck(bool on) { soundcheck = on; }
    // The jump button: a jump at the next frame if the character stands on the ground.
    void Jump() { jumpRequested_ = true; }
    float locomotion() const { return speed_; }  // the damped locomotion value now

    bool isDefault() const override { return true; }
    void behaviourUpdate(ThirdPersonController& c, float dt) override;
    void onActivated(ThirdPersonController& c) override;
    void onDeactivated(ThirdPersonController& c) override;

    static void describe(Describe<MoveBehaviour>& d) {
        d.field<&MoveBehaviour::walkSpeed>("walkSpeed");
        d.field<&MoveBehaviour::runSpeed>("runSpeed");
        d.field<&MoveBehaviour::metresPerUnit>("metresPerUnit");
        d.field<&MoveBehaviour::speedDampTime>("speedDampTime");
        d.field<&MoveBehaviour::jumpHeight>("jumpHeight");
        d.field<&MoveBehaviour::soundcheck>("soundcheck");
        d.field<&MoveBehaviour::footsteps>("footsteps");
        d.field<&MoveBehaviour::footstepVolume>("footstepVolume");
        d.field<&MoveBehaviour::offjoystickinput>("offjoystickinput");
        d.handler<&MoveBehaviour::setsoundcheck>("setsoundcheck");
        d.handler<&MoveBehaviour::Jump>("Jump");
    }

private:
    void footstep(float groundSpeed, float dt);

    float speed_ = 0;
    Vec3 heading_{0, 0, 1};
    bool jumpRequested_ = false;
    bool wasOverridden_ = false;
    float airTime_ = 0;  // s since the feet left the ground
    float stepTimer_ = 0;
    size_t nextClip_ = 0;
};

// The animator's locomotion blend value (0 stands, 0.5 walks, 1 runs) for a ground speed in m/s,
// matched to the walk (1.3 m/s) and run (3.8 m/s) clips so the feet keep pace.
float locomotionBlend(float metresPerSecond);

}  // namespace rt
