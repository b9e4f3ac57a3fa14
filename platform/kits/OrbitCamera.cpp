// Turning the orbit with the right stick or the mouse, and pulling in in front of walls.
#include "platform/kits/OrbitCamera.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace rt {

namespace {
constexpr float kStickDead = 0.15f;  // right-stick travel read as rest
constexpr float kTeleport = 8.0f;    // m the target may jump in a frame before the camera snaps

float stick(GamepadAxis a) {
    float v = Input::gamepadAxis(a);
    if (std::fabs(v) < kStickDead) return 0;
    return (v - std::copysign(kStickDead, v)) / (1 - kStickDead);
}
}  // namespace

int OrbitCamera::collisionMask() const {
    int m = Physics::kDefaultRaycastLayers;
    for (const std::string& n : ignoreLayers) {
        int i = Physics::layer(n);
        if (i >= 0) m &= ~(1 << i);
    }
    return m;
}

void OrbitCamera::setAngles(float y, float p) {
    yaw = y;
    pitch = clamp(p, minPitch, maxPitch);
}

void OrbitCamera::shake(float metres, float seconds) {
    const float now = shakeLeft_ > 0 ? shakeAmp_ * shakeLeft_ / shakeLength_ : 0;  // the amplitude left
    if (seconds <= 0 || metres < now) return;
    shakeAmp_ = metres;
    shakeLeft_ = shakeLength_ = seconds;
}

void OrbitCamera::Start() {
    mask_ = collisionMask();
    if (startBehindTarget)
        if (GameObject* t = target.get()) yaw = t->transform().eulerAngles().y;
    placed_ = false;
}

void OrbitCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime();
    const float look = invertY ? -1.0f : 1.0f;
    yaw += stick(GamepadAxis::RightX) * stickSpeed * dt;
    pitch += stick(GamepadAxis::RightY) * stickSpeed * dt * look;
    if (dt > 0 && Input::GetMouseButton(1)) {
        const Vec2 md = Input::mouseDelta();
        yaw += md.x * mouseSensitivity;
        pitch += md.y * mouseSensitivity * look;
    }
    yaw = std::fmod(yaw, 360.0f);
    pitch = clamp(pitch, minPitch, maxPitch);

    const Vec3 want = t->transform().position() + pivotOffset;
    if (!placed_ || (pivot_ - want).length() > kTeleport) {
        pivot_ = want;
        current_ = distance;
    } else {
        pivot_ = lerp(pivot_, want, clamp01(followSharpness * dt));
    }

    const Quat rot = Quat::euler(pitch, yaw, 0);
    const Vec3 back = rot * Vec3{0, 0, -1};
    float reach = distance;
    RaycastHit h;
    if (Physics::SphereCast(pivot_, collisionRadius, back, h, distance, mask_, QueryTriggerInteraction::Ignore))
        reach = std::max(minDistance, h.distance - 0.05f);
    // In at once (never through the wall), out again gently.
    if (!placed_ || reach < current_) current_ = reach;
    else current_ += (reach - current_) * clamp01(zoomOutSharpness * dt);
    placed_ = true;

    Vec3 jolt{};
    if (shakeLeft_ > 0) {
        // Two incommensurate wobbles per axis: a tremble without a draw from the seeded random source.
        const float a = shakeAmp_ * (shakeLeft_ / shakeLength_);
        const float t = shakeLeft_ * 60;
        jolt = rot * Vec3{std::sin(t * 1.7f) * a, std::sin(t * 2.3f + 1) * a, 0};
        shakeLeft_ -= dt;
    }
    transform().setPosition(pivot_ + back * current_ + jolt);
    transform().setRotation(rot);
}

}  // namespace rt
