// A zone that sets how far the camera sees when the hero walks in: near inside buildings
// (50 m), far out in the yard (100 m).
#pragma once

#include "platform/core/describe.h"

namespace rt {

class camracontrol final : public Component {
public:
    static constexpr float kInnerFar = 50;   // m
    static constexpr float kOuterFar = 100;  // m

    bool inner = false;
    bool outer = false;             // with both set, the zone ends at the far range
    ObjectRef<GameObject> Camra;    // carries the camera

    void OnTriggerEnter(Collider& other) override;

    static void describe(Describe<camracontrol>& d) {
        d.field<&camracontrol::inner>("inner");
        d.field<&camracontrol::outer>("outer");
        d.field<&camracontrol::Camra>("Camra");
    }
};

}  // namespace rt
