// The point patrol's frame: steer for the current waypoint and move on within targetSwitchDistance.
#include "missions/NavMeshMovementPoints.h"

#include "missions/NavMeshMovement.h"
#include "platform/anim/animator.h"

namespace rt {

void collectWaypoints(GameObject* points, std::vector<ObjectRef<GameObject>>& out) {
    out.clear();
    if (!points) return;
    out.reserve(points->transform().childCount());
    for (GameObject* c : points->transform().children()) out.push_back(c);
}

void NavMeshMovementPoints::Start() {
    // A patrol switched off when it starts builds nothing: switched on later it does nothing.
    if (!canMove) return;
    collectWaypoints(MovingPoints.get(), targertArray);
    agentDestination = referenceMovingPoint(gameObject(), "NavMeshMovementPoints");
    agent = gameObject().GetComponent<NavMeshAgent>();
    if (NavMeshAgent* a = agent.get()) a->SetDestination(agentDestination->transform().position());
}

void NavMeshMovementPoints::Update() {
    if (!canMove || targertArray.empty()) return;
    if (Animator* a = anim.get()) a->SetFloat("speed", 0.5f);
    NavMeshAgent* ag = agent.get();
    if (ag) ag->stoppingDistance = 0.1f;
    if (pointCount < 0 || pointCount >= int(targertArray.size())) pointCount = 0;
    GameObject* wp = targertArray[size_t(pointCount)].get();
    destination = wp;
    if (!wp) return;  // a waypoint that is gone: the patrol waits
    GameObject* dest = agentDestination.get();
    if (ag && dest) ag->SetDestination(dest->transform().position());
    if (dest) dest->transform().setPosition(wp->transform().position());
    distance = rt::distance(transform().position(), wp->transform().position());
    if (distance < targetSwitchDistance) ++pointCount;
    if (pointCount >= int(targertArray.size())) pointCount = 0;
}

}  // namespace rt
