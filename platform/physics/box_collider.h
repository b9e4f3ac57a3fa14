// A box collider: walls, crates, floors, cars.
#pragma once

#include "platform/physics/collider.h"

namespace rt {

class BoxCollider final : public Collider {
public:
    Vec3 center;               // local, before scale
    Vec3 size{1.0f, 1.0f, 1.0f};  // local edge lengths, metres before scale

    BoxCollider() : Collider(Kind::Box) {}
    static void describe(Describe<BoxCollider>& d) {
        describeCommon(d);
        d.field<&BoxCollider::center>("center");
        d.field<&BoxCollider::size>("size");
    }
};

}  // namespace rt
