// The chaser's physics step: chase beyond stopDistanceCode, stand within it.
#include "missions/NavMeshMovement.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace rt {

GameObject* referenceMovingPoint(GameObject& character, const char* who) {
    if (GameObject* p = character.transform().find("ReferenceMovingPoint")) return p;
    Log::warning(std::string(who) + " on '" + character.name + "': no child 'ReferenceMovingPoint'; one is made at its feet");
    GameObject* p = GameObject::Create("ReferenceMovingPoint", character.scene());
    p->transform().setParent(&character, false);
    return p;
}

void NavMeshMovement::Start() {
    agentDestination = referenceMovingPoint(gameObject(), "NavMeshMovement");
    agent = gameObject().GetComponent<NavMeshAgent>();
    anim_ = gameObject().GetComponent<Animator>();
    if (NavMeshAgent* a = agent.get()) a->SetDestination(agentDestination->transform().position());
    else Log::warning("NavMeshMovement on '" + gameObject().name + "': no NavMeshAgent; it stays where it is");
    // The flag is shared, so a chaser that starts during a pause lifts it for the others too.
    canMove = true;
    pointCount = 0;
}

void NavMeshMovement::FixedUpdate() {
    NavMeshAgent* a = agent.get();
    GameObject* dest = agentDestination.get();
    GameObject* target = MovingPoints.get();
    Animator* an = anim_.get();
    // distance is the value measured at the end of the previous step. From its default of 0 the
    // first step stands; if that step then measures 5 m against a stop distance of 2, the second
    // one chases.
    if (distance > stopDistanceCode && canMove) {
        // The agent goes where the reference point was left last step; the point then moves on
        // to the target, so the destination trails the target by one step.
        if (a && dest) a->SetDestination(dest->transform().position());
        if (dest && target) dest->transform().setPosition(target->transform().position());
        if (an) {
            // While chasing, the agent alone moves the character; root motion would add the
            // animation's own movement on top.
            an->applyRootMotion = false;
            an->SetFloat("horizontal", 1);
        }
    } else {
        if (a) a->setVelocity({});
        if (an) {
            an->applyRootMotion = true;
            an->SetFloat("horizontal", 0);
        }
    }
    // Without a target, distance keeps its last value, and the flag limits the warning to one
    // instead of one per physics step.
    if (target) {
        distance = rt::distance(transform().position(), target->transform().position());
    } else if (!warned_) {
        warned_ = true;
        Log::warning("NavMeshMovement on '" + gameObject().name + "': no target (MovingPoints) to chase");
    }
}

// Only this object's agent is stopped directly. The other chasers see canMove false in their next
// FixedUpdate and take the standing branch, which zeroes their velocity.
void NavMeshMovement::PauseMovement() {
    if (NavMeshAgent* a = agent.get()) a->Stop();
    canMove = false;
}

void NavMeshMovement::ResumeMovement() {
    if (NavMeshAgent* a = agent.get()) a->Resume();
    canMove = true;
}

}  // namespace rt
