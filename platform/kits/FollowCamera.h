// A camera that trails a target object from behind and above, easing its yaw and height
// towards the target's each frame after everything has moved (intro shots, cut-scenes).
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace rt {

class FollowCamera final : public Component {
public:
    ObjectRef<GameObject> target;  // nothing to follow: the camera stays where it is
    float distance = 10;           // metres behind the target, horizontally
    float height = 5;              // metres above the target
    float heightDamping = 2;       // 1/s: share of the height gap closed per second
    float rotationDamping = 3;     // 1/s: share of the yaw gap closed per second; 0 freezes the yaw
    float X = 0;                   // degrees added to the target's yaw

    void setTarget(GameObject* t) { target = t; }
    // New target, distance and height; the dampings keep their values.
    void CameraSwitch(GameObject* setcam, float setdistance, float setheight);
    // New target, distance, height and both dampings.
    void CameraSwitch_damp(GameObject* setcam, float setdistance, float setheight, float setheighdamp, float setrotationdamp);

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    ~FollowCamera() override;

    // How many follow cameras are switched on now: a cut-scene or intro shot has the screen.
    static int live() { return int(live_.size()); }

    static void describe(Describe<FollowCamera>& d) {
        d.field<&FollowCamera::target>("target");
        d.field<&FollowCamera::distance>("distance");
        d.field<&FollowCamera::height>("height");
        d.field<&FollowCamera::heightDamping>("heightDamping");
        d.field<&FollowCamera::rotationDamping>("rotationDamping");
        d.field<&FollowCamera::X>("X");
        d.handler<&FollowCamera::setTarget>("setTarget");
    }

private:
    static inline std::vector<const FollowCamera*> live_;  // switched on; a destroyed one leaves too
};

// The angle (degrees) t (0..1) of the way from `from` to `to`, turning the short way round.
float lerpAngle(float from, float to, float t);

}  // namespace rt
