// The patrol variant: waypoints counted always, steering and the agent itself switched by canMove.
#include "missions/NavMeshMovement1.h"

#include "missions/NavMeshMovement.h"
#include "missions/NavMeshMovementPoints.h"

namespace rt {

void NavMeshMovement1::Start() {
    collectWaypoints(MovingPoints.get(), targertArray);
    agentDestination = referenceMovingPoint(gameObject(), "NavMeshMovement1");
    agent = gameObject().GetComponent<NavMeshAgent>();
    if (NavMeshAgent* a = agent.get()) a->SetDestination(agentDestination->transform().position());
    canMove = true;
}

void NavMeshMovement1::Update() {
    if (targertArray.empty()) return;
    // pointCount is also a scene field, so it may start outside the list; it is brought back to 0
    // before it is used as an index.
    if (pointCount < 0 || pointCount >= int(targertArray.size())) pointCount = 0;
    GameObject* wp = targertArray[size_t(pointCount)].get();
    destination = wp;
    if (!wp) return;
    if (canMove) {
        GameObject* dest = agentDestination.get();
        // The agent gets the reference point's old position before the point moves to the
        // waypoint, so its destination trails by one update.
        if (NavMeshAgent* a = agent.get(); a && dest) a->SetDestination(dest->transform().position());
        if (dest) dest->transform().setPosition(wp->transform().position());
    }
    // Measured even while canMove is false, so a character moved by other means still ticks off
    // the waypoints it passes.
    distance = rt::distance(transform().position(), wp->transform().position());
    if (distance < targetSwitchDistance) ++pointCount;
    // The patrol loops: with three waypoints, reaching index 2 raises the count to 3, which wraps
    // to 0.
    if (pointCount >= int(targertArray.size())) pointCount = 0;
}

// canMove belongs to this object here, so pausing one patrol leaves the others running.
void NavMeshMovement1::PauseMovement() {
    if (NavMeshAgent* a = agent.get()) a->Stop();
    canMove = false;
}

void NavMeshMovement1::ResumeMovement() {
    if (NavMeshAgent* a = agent.get()) a->Resume();
    canMove = true;
}

}  // namespace rt
