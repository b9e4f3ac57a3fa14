// A chasing shooter: walks its patrol until the hero comes within max_followdistance, then
// chases over the navigation mesh; at its stopping distance it shows its gun, faces the hero,
// pulls the "Fire" trigger every firerate seconds and fires during the second part of the
// "OfficerGun" state (past 60 % of it), the launcher's own fire rate limiting the shots.
#pragma once

#include "missions/NavMeshMovementPoints.h"
#include "platform/anim/animator.h"
#include "platform/core/describe.h"
#include "platform/nav/nav_mesh_agent.h"

namespace rt {

class ShooterControler final : public Component {
public:
    static constexpr float kFacingRange = 20.0f;   // m: nearer than this it turns to the hero
    static constexpr float kShotFrom = 0.6f;       // of "OfficerGun"'s normalised time
    static constexpr float kBodyGoneSeconds = 5.0f;

    ObjectRef<GameObject> Target;        // the hero
    ObjectRef<Animator> animator;        // this object's, taken at start
    ObjectRef<GameObject> Weaponshoot;   // carries the WeaponLauncher; its parent is the gun model
    bool dead = false;
    float max_followdistance = 15;       // m: the chase radius
    float firerate = 1.5f;               // s between "Fire" triggers
    float stopdistance = 6;              // m: the agent's stopping distance while chasing
    ObjectRef<NavMeshAgent> navAgent;
    bool canPunch = false;               // within the stopping distance: the shooter fires
    float distance = 0;                  // m to Target, each frame
    float m_Yaw = 0;                     // degrees turned since the last frame
    float YPrevAngle = 0;                // degrees: the yaw at the end of the last frame
    float rate = 0;                      // s, the "Fire" timer

    void LaunchWeapon();
    void Die();
    void onHit();
    void offthis_obj();

    void Start() override;
    void Update() override;

    static void describe(Describe<ShooterControler>& d) {
        d.field<&ShooterControler::Target>("Target");
        d.field<&ShooterControler::animator>("animator");
        d.field<&ShooterControler::Weaponshoot>("Weaponshoot");
        d.field<&ShooterControler::dead>("dead");
        d.field<&ShooterControler::max_followdistance>("max_followdistance");
        d.field<&ShooterControler::firerate>("firerate");
        d.field<&ShooterControler::stopdistance>("stopdistance");
        d.field<&ShooterControler::navAgent>("navAgent");
        d.field<&ShooterControler::canPunch>("canPunch");
        d.field<&ShooterControler::distance>("distance");
        d.field<&ShooterControler::m_Yaw>("m_Yaw");
        d.field<&ShooterControler::YPrevAngle>("YPrevAngle");
        d.field<&ShooterControler::rate>("rate");
        d.handler<&ShooterControler::LaunchWeapon>("LaunchWeapon");
        d.handler<&ShooterControler::Die>("Die");
        d.handler<&ShooterControler::onHit>("onHit");
        d.handler<&ShooterControler::offthis_obj>("offthis_obj");
    }

private:
    void showGun(bool on);
    ObjectRef<NavMeshMovementPoints> patrol_;
    bool warned_ = false;
};

}  // namespace rt
