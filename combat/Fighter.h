// The hero in the duel: six attack buttons, each from the "Idle" state only, start an attack
// animation and open a short window in which, once per physics step, the striking limb is
// tested against the duel fighter's "Head" or "Body" layer; every fighter found plays a numbered
// reaction and loses a fixed share of its bar. Keyboard and pad use the same buttons as the
// free-roam attacks (which stand down while this component is enabled).
#pragma once

#include <string>
#include <vector>

#include "combat/DuelStrike.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/physics/collider.h"

namespace rt {

class Fighter final : public Component {
public:
    static constexpr float kOneLimbDamage = 0.15f;  // of the fighter's bar, per collider found
    static constexpr float kTwoLimbDamage = 0.08f;
    static constexpr float kBarShown = 5;           // the fighter's floating-bar countdown after a hit

    ObjectRef<Collider> hitBoxLeftHand, hitBoxLeftUpperHand, hitBoxRightHand, hitBoxRightUpperHand;
    ObjectRef<Collider> hitBoxLeftLeg, hitBoxLeftUpperLeg, hitBoxRightLeg, hitBoxRightUpperLeg;
    float hitBoxCollisionActiveTime = 1;  // s left in which the current attack may land
    ObjectRef<Collider> otherRef;         // first striking limb
    ObjectRef<Collider> otherRef2;        // second limb: set by the two-handed punch only
    std::string layerMaskNameRef;         // "Head" or "Body"; empty: no attack pending
    int reactionNumberRef = 0;            // given to the fighter struck; 0: no attack pending
    ObjectRef<AudioSource> audio;         // this object's, taken at start; once per fighter struck

    void PunchButton1();
    void PunchButton2();
    void PunchButton3();
    void KickButton1();
    void KickButton2();
    void KickButton3();
    void LookAtEnemy();  // turns the hero to the nearest object tagged "Enemy"
    void ResetHitNumber();
    void ResetReactionNumber();

    void Start() override;
    void Update() override;       // the keyboard's and pad's attack buttons
    void FixedUpdate() override;  // the attack window and tests

    static void describe(Describe<Fighter>& d) {
        d.field<&Fighter::hitBoxLeftHand>("hitBoxLeftHand");
        d.field<&Fighter::hitBoxLeftUpperHand>("hitBoxLeftUpperHand");
        d.field<&Fighter::hitBoxRightHand>("hitBoxRightHand");
        d.field<&Fighter::hitBoxRightUpperHand>("hitBoxRightUpperHand");
        d.field<&Fighter::hitBoxLeftLeg>("hitBoxLeftLeg");
        d.field<&Fighter::hitBoxLeftUpperLeg>("hitBoxLeftUpperLeg");
        d.field<&Fighter::hitBoxRightLeg>("hitBoxRightLeg");
        d.field<&Fighter::hitBoxRightUpperLeg>("hitBoxRightUpperLeg");
        d.field<&Fighter::hitBoxCollisionActiveTime>("hitBoxCollisionActiveTime");
        d.field<&Fighter::otherRef>("otherRef");
        d.field<&Fighter::otherRef2>("otherRef2");
        d.field<&Fighter::layerMaskNameRef>("layerMaskNameRef");
        d.field<&Fighter::reactionNumberRef>("reactionNumberRef");
        d.field<&Fighter::audio>("audio");
        d.handler<&Fighter::PunchButton1>("PunchButton1");
        d.handler<&Fighter::PunchButton2>("PunchButton2");
        d.handler<&Fighter::PunchButton3>("PunchButton3");
        d.handler<&Fighter::KickButton1>("KickButton1");
        d.handler<&Fighter::KickButton2>("KickButton2");
        d.handler<&Fighter::KickButton3>("KickButton3");
        d.handler<&Fighter::LookAtEnemy>("LookAtEnemy");
        d.handler<&Fighter::ResetHitNumber>("ResetHitNumber");
        d.handler<&Fighter::ResetReactionNumber>("ResetReactionNumber");
    }

private:
    struct Attack {
        int hitNumber;  // also the reaction number given
        ObjectRef<Collider> Fighter::*limb;
        float window;   // s
        const char* layer;
    };
    static const Attack kAttacks[6];
    void attack(const Attack& a, bool twoHanded = false);
    void LaunchAttack(bool twoLimbs);
    Animator* animator();

    ObjectRef<Animator> anim_;  // the hero's, taken at start
    bool warned_ = false, warnedEnemy_ = false;
    std::vector<Collider*> found_, scratch_;
    duel::StruckQueue struck_;
};

}  // namespace rt
