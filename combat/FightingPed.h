// The brawler: an enemy that walks its patrol until the hero comes within max_followdistance,
// then chases the hero over the navigation mesh, turns to face the hero at close range and
// throws a punch every punchRate seconds, its fist colliders on for 1.5 s. Its HealthManager's
// death sets `dead`, which stops the agent for good.
#pragma once

#include <array>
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
    static constexpr float kChaseStop = 0.85f;     // m: where an attacker stops, centre to centre: its fists reach the hero there
    static constexpr float kReachSlack = 0.3f;     // m beyond the stopping distance a punch still starts
    static constexpr float kTurnRate = 6.0f;       // share of the yaw gap closed per second at close range
    // A crowd takes turns: this many brawlers close in and punch at once; the others circle
    // the hero kWaitRing out until one of them gives way (after kTurnSeconds, or when it falls).
    static constexpr int kAttackSlots = 2;
    static constexpr float kWaitRing = 3.2f;       // m from the hero
    static constexpr float kTurnSeconds = 5.0f;    // s an attacker keeps its turn
    static constexpr float kCircleSpeed = 0.45f;   // share of the agent's speed while circling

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
    // A landed blow: slides the brawler `metres` along dir (flat) over kStaggerSeconds; it neither
    // chases nor punches meanwhile.
    void knockBack(Vec3 dir, float metres);
    static constexpr float kStaggerSeconds = 0.25f;
    bool attacking() const { return slot_ >= 0; }  // holds one of the crowd's turns

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void describe(Describe<FightingPed>& d) {
        d.staticField<&FightingPed::slots_>("slots_");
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
    bool takeTurn(float dt);     // keeps or takes an attack slot; false: circle and wait
    void releaseTurn();
    Vec3 ringPoint(Vec3 hero) const;
    static inline std::array<ObjectRef<FightingPed>, kAttackSlots> slots_;  // the crowd's attackers now
    int slot_ = -1;
    float turnTime_ = 0;    // s in the current turn
    float restTime_ = 0;    // s before this brawler may take a turn again
    float circleSign_ = 1;  // which way round it circles
    float baseSpeed_ = -1;  // the agent's own speed, restored when it attacks
    Vec3 knock_{};          // m/s, the slide of a landed blow
    float stagger_ = 0;     // s left of it
    bool held_ = false;     // stopped for a cut-scene
    ObjectRef<NavMeshMovementPoints> patrol_;  // the point patrol on this object, if any
    bool warned_ = false;
};

// Switches each disabled collider of the list on and off once, so that switching it on in play
// allocates nothing (the physics world keeps the records of switched-off colliders).
void warmColliders(const std::vector<ObjectRef<CapsuleCollider>>& list);

}  // namespace rt
