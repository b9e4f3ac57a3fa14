// The navigation service joined to the frame, and the mesh queries game code calls.
#include "platform/nav/nav_system.h"

#include "platform/nav/nav_world.h"

namespace rt {

// Routes frame events, build requests and the static mesh queries to one process-wide navigation
// world. markDirty() and scene unloading only set a flag there; the rebuild happens inside the
// next build(), ready() or mesh query, so that caller waits for it.
NavSystem& NavSystem::get() {
    // Never destroyed: components may still leave the crowd while statics are torn down.
    static NavSystem* s = new NavSystem();
    return *s;
}

NavSystem::NavSystem() : world_(std::make_unique<NavWorld>(*this)) {}
NavSystem::~NavSystem() = default;

void NavSystem::preUpdate(float dt) { world_->step(dt); }

// Unloading several scenes in a row costs one rebuild if nothing asks for the mesh in between.
void NavSystem::sceneUnloading(Scene&) { world_->markDirty(); }

bool NavSystem::build(const std::vector<NavBox>& boxes) {
    world_->setExtraBoxes(boxes);
    return world_->ensure();
}

void NavSystem::clear() { world_->clear(); }
void NavSystem::clearCache() { world_->clearCache(); }
void NavSystem::markDirty() { world_->markDirty(); }
bool NavSystem::ready() { return world_->ensure(); }
const NavSystem::BuildStats& NavSystem::lastBuild() const { return world_->stats(); }
size_t NavSystem::crowdAgentCount() const { return world_->crowdCount(); }
std::vector<NavBox> NavSystem::collectBoxes() const { return world_->collectBoxes(); }

float NavMeshPath::length() const {
    float d = 0;
    // Starting at 1 makes an empty or single-corner path measure 0. Corners (0,0,0), (3,0,0),
    // (3,0,4) give 3 + 4 = 7.
    for (size_t i = 1; i < corners.size(); ++i) d += distance(corners[i - 1], corners[i]);
    return d;
}

bool NavMesh::SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance) {
    return NavSystem::get().world().samplePosition(point, maxDistance, hit);
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
    return NavSystem::get().world().calculatePath(from, to, path);
}

bool NavMesh::available() { return NavSystem::get().ready(); }

}  // namespace rt
