// Circling the target's start point about the vertical.
#include "missions/MovementCamera.h"

#include "platform/core/time.h"

namespace rt {

void rotateAroundUp(Transform& t, Vec3 centre, float degrees) {
    const Quat q = Quat::angleAxis(degrees, Vec3::up());
    // Only the offset from centre is turned, so distance and height stay: by 180 degrees, an
    // offset of (3, 1, 0) becomes (-3, 1, 0).
    t.setPosition(centre + q * (t.position() - centre));
    t.setRotation(q * t.rotation());
}

void MovementCamera::Start() {
    // Without a target, point keeps its scene value.
    if (GameObject* t = target.get()) point = t->transform().position();
}

void MovementCamera::Update() { rotateAroundUp(transform(), point, 20 * speedMove * Time::deltaTime()); }

}  // namespace rt
