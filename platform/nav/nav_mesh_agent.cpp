// Agents on the navigation mesh: the component's operations, carried out by the world.
#include "platform/nav/nav_mesh_agent.h"

#include <limits>

#include "platform/core/object.h"
#include "platform/nav/nav_world.h"

namespace rt {

namespace {
// Passes an agent's commands to the navigation world and reads its motion directly from the Detour
// crowd's record. The record is looked up afresh on each call and can be null, so each reader has
// a fallback: zero velocity, the object's own position, or false.
NavWorld& world() { return NavSystem::get().world(); }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
}  // namespace

void NavMeshAgent::OnEnable() { world().addAgent(*this); }
void NavMeshAgent::OnDisable() { world().removeAgent(*this); }
NavMeshAgent::~NavMeshAgent() {
    if (slot_ >= 0) world().removeAgent(*this);
}

bool NavMeshAgent::SetDestination(Vec3 dest) { return world().setDestination(*this, dest); }
void NavMeshAgent::setIsStopped(bool stopped) { world().setStopped(*this, stopped); }
bool NavMeshAgent::Warp(Vec3 pos) { return world().warp(*this, pos); }
void NavMeshAgent::ResetPath() { world().resetPath(*this); }

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = world().crowdAgent(*this);
    return ag ? vec(ag->vel) : Vec3{};
}

void NavMeshAgent::setVelocity(Vec3 v) {
    if (dtCrowdAgent* ag = world().crowdAgent(*this)) {
        // Detour's next step accelerates from this value towards nvel; without a crowd agent the
        // call does nothing.
        ag->vel[0] = v.x;
        ag->vel[1] = v.y;
        ag->vel[2] = v.z;
    }
}

Vec3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = world().crowdAgent(*this);
    // nvel is the velocity after avoidance, before the acceleration limit that shapes vel.
    return ag ? vec(ag->nvel) : Vec3{};
}

Vec3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = world().crowdAgent(*this);
    // Mesh height 1 with baseOffset 0.5 gives 1.5; the fallback is already the object's origin, so
    // it gets no offset.
    return ag ? vec(ag->npos) + Vec3{0, baseOffset, 0} : transform().position();
}

float NavMeshAgent::remainingDistance() const { return world().remainingDistance(*this); }

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = world().crowdAgent(*this);
    // A stopped agent reports nothing pending, even with a destination kept for resuming.
    if (!ag || !hasDestination_ || stopped_) return false;
    return retarget_ || ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Stays true while stopped, since stopped_ is not tested.
bool NavMeshAgent::hasPath() const { return hasDestination_ && pathValid_ && crowdIndex_ >= 0; }

}  // namespace rt
