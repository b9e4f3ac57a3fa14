// Static level boxes for the navigation mesh.
#include "platform/nav/nav_geometry.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/nav/nav_world.h"

namespace rt {

// Turns the component's local box into the world-space box the mesh build reads, and joins or
// leaves the world's geometry list as the component is switched on and off.
NavBox NavGeometry::worldBox() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    NavBox b;
    b.center = t.transformPoint(center);
    b.rotation = t.rotation();
    // A mirrored scale must not give a negative edge, since the build skips such boxes: 2 scaled
    // by -3 gives 6.
    b.size = {std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z)};
    b.walkable = walkable;
    return b;
}

void NavGeometry::OnEnable() { NavSystem::get().world().addGeometry(*this); }
void NavGeometry::OnDisable() { NavSystem::get().world().removeGeometry(*this); }
NavGeometry::~NavGeometry() {
    if (slot_ >= 0) NavSystem::get().world().removeGeometry(*this);
}

}  // namespace rt
