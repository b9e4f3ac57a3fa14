// Turning the orbit with the right stick or the mouse, and pulling in in front of walls.
#include "platform/kits/OrbitCamera.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/kits/FollowCamera.h"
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

float OrbitCamera::wantedDistance() const {
    GameObject* o = opponent.get();
    GameObject* t = target.get();
    if (!o || !t || !sideOn) return distance;
    // Side-on: far enough back for both fighters to fit, with a margin.
    return std::max(distance, rt::distance(o->transform().position(), t->transform().position()) * 1.1f + 2.5f);
}

float OrbitCamera::clearance(float yawDegrees, float far) const {
    const Vec3 back = Quat::euler(pitch, yawDegrees, 0) * Vec3{0, 0, -1};
    RaycastHit h;
    if (Physics::SphereCast(pivot_, collisionRadius, back, h, far, mask_, QueryTriggerInteraction::Ignore))
        return std::max(minDistance, h.distance - 0.05f);
    return far;
}

// Turns the orbit so the opponent is seen: side-on to the two fighters in a duel; elsewhere
// over the hero's shoulder, so the hero never stands between the camera and the one it fights.
void OrbitCamera::frameOpponent(const GameObject& t, float dt) {
    GameObject* o = opponent.get();
    if (!sideOn && (frameLeft_ -= dt) <= 0) return;
    if (!o || !o->activeInHierarchy()) return;
    const Vec3 d = o->transform().position() - t.transform().position();
    const float flat = d.x * d.x + d.z * d.z;
    if (flat < 1e-4f || (!sideOn && flat > kOpponentRange * kOpponentRange)) return;
    const float toOpponent = std::atan2(d.x, d.z) * kRad2Deg;  // the yaw that looks from the hero at it
    float wantYaw;
    if (sideOn) {
        // Of the two side views, the one nearer the camera's yaw now.
        const float a = toOpponent + 90, b = toOpponent - 90;
        wantYaw = std::fabs(deltaAngle(yaw, a)) <= std::fabs(deltaAngle(yaw, b)) ? a : b;
    } else {
        const float off = deltaAngle(toOpponent, yaw);  // how far the camera looks past the opponent
        if (std::fabs(off) <= kShoulderDegrees && std::fabs(off) >= kShoulderDegrees * 0.5f) return;  // seen past the shoulder
        wantYaw = toOpponent + (off >= 0 ? 1.0f : -1.0f) * kShoulderDegrees * 0.75f;
    }
    yaw = lerpAngle(yaw, wantYaw, clamp01(kFrameSharpness * dt));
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
    const bool looked = std::fabs(stick(GamepadAxis::RightX)) > 0 || (dt > 0 && Input::GetMouseButton(1) && Input::mouseDelta().x != 0);
    if (!looked && dt > 0) frameOpponent(*t, dt);
    yaw = std::fmod(yaw, 360.0f);
    pitch = clamp(pitch, minPitch, maxPitch);

    Vec3 want = t->transform().position() + pivotOffset;
    if (GameObject* o = opponent.get(); o && sideOn) want = (want + o->transform().position() + pivotOffset) * 0.5f;
    if (!placed_ || (pivot_ - want).length() > kTeleport) {
        pivot_ = want;
        current_ = distance;
    } else {
        pivot_ = lerp(pivot_, want, clamp01(followSharpness * dt));
    }

    const float far = wantedDistance();
    float reach = clearance(yaw, far);
    // Backed against a wall and nobody turning the camera: it swings round, the clearer way,
    // to where it can keep its distance (a hero placed with its back to a building). Once
    // swinging it goes on until most of the distance is clear: stopping at the threshold left
    // it hanging 1.5 m behind the hero's head.
    if (!looked && dt > 0 && reach < far * (swinging_ ? kClearShare : kCrampedShare)) {
        const float left = clearance(yaw - kProbeDegrees, far), right = clearance(yaw + kProbeDegrees, far);
        swinging_ = std::max(left, right) > reach + 0.1f;
        if (swinging_) yaw += (right >= left ? 1.0f : -1.0f) * kSwingSpeed * dt;
        reach = clearance(yaw, far);
    } else {
        swinging_ = false;
    }
    const Quat rot = Quat::euler(pitch, yaw, 0);
    const Vec3 back = rot * Vec3{0, 0, -1};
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
