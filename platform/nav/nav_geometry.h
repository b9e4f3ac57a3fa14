// Marks a scene object as static level geometry for the navigation mesh: a box in the
// object's space (floors and ramps walkable, walls and props obstacles). Switching one
// on or off rebuilds the mesh when it is next needed; moving one needs markDirty().
#pragma once

#include "platform/core/describe.h"
#include "platform/nav/nav_mesh.h"

namespace rt {

class NavGeometry final : public Component {
public:
    Vec3 center;             // m, in the object's space
    Vec3 size{1, 1, 1};      // m, in the object's space (scaled by the object's scale)
    bool walkable = false;   // floors and ramps; obstacles otherwise

    // The box in world space at the object's current pose.
    NavBox worldBox() const;

    void OnEnable() override;
    void OnDisable() override;
    ~NavGeometry() override;

    static void describe(Describe<NavGeometry>& d) {
        d.field<&NavGeometry::center>("center");
        d.field<&NavGeometry::size>("size");
        d.field<&NavGeometry::walkable>("walkable");
    }

private:
    friend class NavWorld;
    int slot_ = -1;  // index in the world's geometry list while enabled
};

}  // namespace rt
