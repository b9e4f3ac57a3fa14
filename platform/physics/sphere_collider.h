// A sphere collider. A non-uniform scale keeps it a sphere (the largest axis scale applies).
#pragma once

#include "platform/physics/collider.h"

namespace rt {

class SphereCollider final : public Collider {
public:
    Vec3 center;          // local, before scale
    float radius = 0.5f;  // metres before scale, > 0

    SphereCollider() : Collider(Kind::Sphere) {}
    static void describe(Describe<SphereCollider>& d) {
        describeCommon(d);
        d.field<&SphereCollider::center>("center");
        d.field<&SphereCollider::radius>("radius");
    }
};

}  // namespace rt
