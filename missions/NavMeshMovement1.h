// A variant of the point patrol: it always builds its waypoints and starts running, keeps
// counting waypoints whatever canMove says, steers only while canMove, and its pause and
// resume stop and restart the agent itself.
#pragma once

#include <vector>

#include "platform/core/describe.h"
#include "platform/nav/nav_mesh_agent.h"

namespace rt {

class NavMeshMovement1 final : public Component {
public:
    ObjectRef<NavMeshAgent> agent;
    ObjectRef<GameObject> MovingPoints;
    std::vector<ObjectRef<GameObject>> targertArray;
    int pointCount = 0;
    ObjectRef<GameObject> destination;
    ObjectRef<GameObject> agentDestination;
    float distance = 0;
    float targetSwitchDistance = 5;
    bool canMove = true;

    void setcanmove(bool on) { canMove = on; }
    void PauseMovement();
    void ResumeMovement();

    void Start() override;
    void Update() override;

    static void describe(Describe<NavMeshMovement1>& d) {
        d.field<&NavMeshMovement1::agent>("agent");
        d.field<&NavMeshMovement1::MovingPoints>("MovingPoints");
        d.field<&NavMeshMovement1::targertArray>("targertArray");
        d.field<&NavMeshMovement1::pointCount>("pointCount");
        d.field<&NavMeshMovement1::destination>("destination");
        d.field<&NavMeshMovement1::agentDestination>("agentDestination");
        d.field<&NavMeshMovement1::distance>("distance");
        d.field<&NavMeshMovement1::targetSwitchDistance>("targetSwitchDistance");
        d.field<&NavMeshMovement1::canMove>("canMove");
        d.handler<&NavMeshMovement1::setcanmove>("setcanmove");
        d.handler<&NavMeshMovement1::PauseMovement>("PauseMovement");
        d.handler<&NavMeshMovement1::ResumeMovement>("ResumeMovement");
    }
};

}  // namespace rt
