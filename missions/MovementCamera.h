// A camera (or any object) that circles the point where its target stood when it started, about
// the world up axis, 20 degrees per second at speedMove 1. Later moves of the target are not followed.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class MovementCamera final : public Component {
public:
    ObjectRef<GameObject> target;
    float speedMove = 1;  // 20 * speedMove degrees per second
    Vec3 point;           // the centre, taken from target at start

    void Start() override;
    void Update() override;

    static void describe(Describe<MovementCamera>& d) {
        d.field<&MovementCamera::target>("target");
        d.field<&MovementCamera::speedMove>("speedMove");
        d.field<&MovementCamera::point>("point");
    }
};

// Turns t about the vertical line through centre by degrees (position and facing together).
void rotateAroundUp(Transform& t, Vec3 centre, float degrees);

}  // namespace rt
