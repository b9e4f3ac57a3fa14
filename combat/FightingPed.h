// The brawler: an enemy that walks its patrol until the hero comes within max_followdistance,
// then chases the hero over the navigation mesh, turns to face the hero at close range and
// throws a punch every punchRate seconds, its fist colliders on for 1.5 s. Its HealthManager's
// death sets `dead`, which stops the agent for good.
#pragma once

#include <vector>

#include "missions/NavMeshMovementPoints.h"
#include "platform/anim/animator.h"
#include "platform/core/describe.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/capsule_collider.h"

namespace rt {

class FightingPed : public Component {
public:
    static constexpr float kFistSeconds = 1.5f;    // fist colliders on after a punch
    static constexpr float kHitNumberSeconds = 0.4f;
    static constexpr float kChaseStop = 2.0f;      // m: the stopping distance a chase sets
    static constexpr float kTurnRate = 6.0f;       // share of the yaw gap closed per second at close range

    ObjectRef<Animator> animator;                   // this object's, taken at start
    ObjectRef<NavMeshAgent> navAgent;               // scene-set
    ObjectRef<GameObject> Target;                   // the hero (scene-set)
    float max_followdistance = 10;                  // m: the chase radius
    float punchRate = 1.5f;                         // s between punches
    std::vector<ObjectRef<CapsuleCollider>> enemycol;  // the fists (tagged "Hit", with a damageGiver), normally off
    float distance = 0;                             // m to Target, each frame
    bool dead = false;                              // set by the HealthManager's death
    bool canPunch = false;                          // the hero is within the agent's stopping distance
    bool punch = false;                             // a punch is due, waiting for the ready state
    float rate = 0;                                 // s, the punch timer
    int temphitnumber = 0;                          // the punch last chosen, 1..3
    float YPrevAngle = 0;                           // degrees: the yaw at the end of the last frame
    float m_Yaw = 0;                                // degrees turned since the last frame

    void numbertozero();    // "hitnumber" back to 0
    void re_offcollider();  // every fist collider off
    void backrealplayer() { rate = 0; }

    void Start() override;
    void Update() override;

    static void describe(Describe<FightingPed>& d) {
        d.field<&FightingPed::animator>("animator");
        d.field<&FightingPed::navAgent>("navAgent");
        d.field<&FightingPed::Target>("Target");
        d.field<&FightingPed::max_followdistance>("max_followdistance");
        d.field<&FightingPed::punchRate>("punchRate");
        d.field<&FightingPed::enemycol>("enemycol");
        d.field<&FightingPed::distance>("distance");
        d.field<&FightingPed::dead>("dead");
        d.field<&FightingPed::canPunch>("canPunch");
        d.field<&FightingPed::punch>("punch");
        d.field<&FightingPed::rate>("rate");
        d.field<&FightingPed::temphitnumber>("temphitnumber");
        d.field<&FightingPed::YPrevAngle>("YPrevAngle");
        d.field<&FightingPed::m_Yaw>("m_Yaw");
        d.handler<&FightingPed::numbertozero>("numbertozero");
        d.handler<&FightingPed::re_offcollider>("re_offcollider");
        d.handler<&FightingPed::backrealplayer>("backrealplayer");
    }

private:
    void punchStep(float dt);
    ObjectRef<NavMeshMovementPoints> patrol_;  // the point patrol on this object, if any
    bool warned_ = false;
};

// Switches each disabled collider of the list on and off once, so that switching it on in play
// allocates nothing (the physics world keeps the records of switched-off colliders).
void warmColliders(const std::vector<ObjectRef<CapsuleCollider>>& list);

}  // namespace rt
