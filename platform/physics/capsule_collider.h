// A capsule collider: limbs, characters, bullets.
#pragma once

#include "platform/physics/collider.h"

namespace rt {

class CapsuleCollider final : public Collider {
public:
    Vec3 center;          // local, before scale
    float radius = 0.5f;  // metres before scale, > 0
    float height = 2.0f;  // end to end including both caps; below 2 * radius it is a sphere
    int direction = 1;    // local axis of the height: 0 x, 1 y, 2 z

    CapsuleCollider() : Collider(Kind::Capsule) {}
    static void describe(Describe<CapsuleCollider>& d) {
        describeCommon(d);
        d.field<&CapsuleCollider::center>("center");
        d.field<&CapsuleCollider::radius>("radius");
        d.field<&CapsuleCollider::height>("height");
        d.field<&CapsuleCollider::direction>("direction");
    }

    // The scaled radius and the half length of the segment between the cap centres.
    void scaledDims(Vec3 lossyScale, float& r, float& halfSegment) const;
};

}  // namespace rt
