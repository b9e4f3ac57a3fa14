/*
 * Trails a target by easing the camera's yaw and height towards it in LateUpdate; the transform
 * itself carries the eased state between frames, while a shared list tracks the enabled cameras.
 */
#include "platform/kits/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace rt {

float lerpAngle(float from, float to, float t) {
    // From 350 to 10 the difference is -340, wrapped to 20, so t = 0.5 returns 360: the result is
    // not brought back into 0..360.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return from + delta * clamp01(t);
}

void FollowCamera::CameraSwitch(GameObject* setcam, float setdistance, float setheight) {
    target = setcam;
    distance = setdistance;
    height = setheight;
}

void FollowCamera::CameraSwitch_damp(GameObject* setcam, float setdistance, float setheight, float setheighdamp,
                                     float setrotationdamp) {
    CameraSwitch(setcam, setdistance, setheight);
    heightDamping = setheighdamp;
    rotationDamping = setrotationdamp;
}

void FollowCamera::OnEnable() {
    // The search keeps live() from counting one camera twice.
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
}
void FollowCamera::OnDisable() { std::erase(live_, this); }
FollowCamera::~FollowCamera() { std::erase(live_, this); }

void FollowCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    Transform& me = transform();
    const Vec3 tp = t->transform().position();
    const float dt = Time::deltaTime();
    const float yaw = lerpAngle(me.eulerAngles().y, t->transform().eulerAngles().y + X, rotationDamping * dt);
    const float y = lerp(me.position().y, tp.y + height, clamp01(heightDamping * dt));
    // Turned by yaw alone, the offset stays level; the eased height then replaces p.y.
    Vec3 p = tp - Quat::euler(0, yaw, 0) * Vec3::forward() * distance;
    p.y = y;
    me.setPosition(p);
    // The yaw set here is where the next frame's easing starts.
    me.lookAt(tp, Vec3::up());
}

}  // namespace rt
