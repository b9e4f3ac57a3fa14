// The point patrol: walks a character round the waypoints (the children of MovingPoints, in
// order) at a walk, moving on to the next one within targetSwitchDistance and starting over
// after the last. canMove belongs to this object: the shooters and the brawler switch their
// own patrol off while they fight; switched off, the patrol simply stops steering.
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/describe.h"
#include "platform/nav/nav_mesh_agent.h"

namespace rt {

class NavMeshMovementPoints final : public Component {
public:
    ObjectRef<NavMeshAgent> agent;
    ObjectRef<GameObject> MovingPoints;               // parent of the waypoints (scene-set)
    std::vector<ObjectRef<GameObject>> targertArray;  // the waypoints, built at start
    int pointCount = 0;                               // the current waypoint
    ObjectRef<GameObject> destination;                // the current waypoint
    ObjectRef<GameObject> agentDestination;           // the child "ReferenceMovingPoint"
    float distance = 0;                               // m to the current waypoint, each frame
    float targetSwitchDistance = 5;                   // m: a waypoint closer than this is reached
    bool canMove = true;                              // the patrol is running (this object only)
    ObjectRef<Animator> anim;                         // hears "speed" 0.5 while patrolling

    void setcanmove(bool on) { canMove = on; }
    void PauseMovement() { canMove = false; }
    void ResumeMovement() { canMove = true; }

    void Start() override;
    void Update() override;

    static void describe(Describe<NavMeshMovementPoints>& d) {
        d.field<&NavMeshMovementPoints::agent>("agent");
        d.field<&NavMeshMovementPoints::MovingPoints>("MovingPoints");
        d.field<&NavMeshMovementPoints::targertArray>("targertArray");
        d.field<&NavMeshMovementPoints::pointCount>("pointCount");
        d.field<&NavMeshMovementPoints::destination>("destination");
        d.field<&NavMeshMovementPoints::agentDestination>("agentDestination");
        d.field<&NavMeshMovementPoints::distance>("distance");
        d.field<&NavMeshMovementPoints::targetSwitchDistance>("targetSwitchDistance");
        d.field<&NavMeshMovementPoints::canMove>("canMove");
        d.field<&NavMeshMovementPoints::anim>("anim");
        d.handler<&NavMeshMovementPoints::setcanmove>("setcanmove");
        d.handler<&NavMeshMovementPoints::PauseMovement>("PauseMovement");
        d.handler<&NavMeshMovementPoints::ResumeMovement>("ResumeMovement");
    }
};

// The waypoints of a patrol: the children of `points`, in child order (none when empty).
void collectWaypoints(GameObject* points, std::vector<ObjectRef<GameObject>>& out);

}  // namespace rt
