// The chaser: walks a character across the navigation mesh towards a target, once per physics
// step, and stands still (root motion on, "horizontal" 0) within stopDistanceCode of it. The
// agent's destination is a child "ReferenceMovingPoint" that trails the target by one step.
// Every chaser shares canMove: the duel fighter pauses them all while it attacks.
#pragma once

#include "platform/anim/animator.h"
#include "platform/core/describe.h"
#include "platform/nav/nav_mesh_agent.h"

namespace rt {

class NavMeshMovement final : public Component {
public:
    static inline bool canMove = true;  // chasing allowed, for every chaser; a chaser's start sets it

    ObjectRef<NavMeshAgent> agent;             // this object's agent, taken at start
    ObjectRef<GameObject> MovingPoints;        // the target chased (scene-set, or by gettarget)
    ObjectRef<GameObject> agentDestination;    // the child "ReferenceMovingPoint"
    float stopDistanceCode = 2;                // m: this close or closer, the chaser stands
    float distance = 0;                        // m to the target at the end of the last physics step
    int pointCount = 0;
    float targetSwitchDistance = 5;            // scene value with no behaviour of its own

    void PauseMovement();   // stops this agent and every chaser's pursuit
    void ResumeMovement();  // resumes this agent and every chaser's pursuit
    void gettarget(GameObject* target) { MovingPoints = target; }

    void Start() override;
    void FixedUpdate() override;

    static void describe(Describe<NavMeshMovement>& d) {
        d.field<&NavMeshMovement::agent>("agent");
        d.field<&NavMeshMovement::MovingPoints>("MovingPoints");
        d.field<&NavMeshMovement::agentDestination>("agentDestination");
        d.field<&NavMeshMovement::stopDistanceCode>("stopDistanceCode");
        d.field<&NavMeshMovement::distance>("distance");
        d.field<&NavMeshMovement::pointCount>("pointCount");
        d.field<&NavMeshMovement::targetSwitchDistance>("targetSwitchDistance");
        d.handler<&NavMeshMovement::PauseMovement>("PauseMovement");
        d.handler<&NavMeshMovement::ResumeMovement>("ResumeMovement");
        d.handler<&NavMeshMovement::gettarget>("gettarget");
        d.staticField<&NavMeshMovement::canMove>("canMove");
    }

private:
    ObjectRef<Animator> anim_;
    bool warned_ = false;
};

// The child named "ReferenceMovingPoint" of a character: where its agent is sent. Made (at the
// character's feet) when the scene gave none, so a patrol still has somewhere to steer.
GameObject* referenceMovingPoint(GameObject& character, const char* who);

}  // namespace rt
