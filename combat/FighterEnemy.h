// The duel fighter: the hero's opponent in the one-on-one duel. It always faces the hero,
// attacks when the hero stands within 2.8 m straight ahead (at most once every 2 s, a head
// punch or a body kick), hurts the hero's life bar by sphere tests on the hero's "Head" and
// "Body" layers, slows the game on every other heavy blow from the third on, and when its own
// bar is empty dies, is removed 5 s later and counted by the chained duel.
#pragma once

#include <string>
#include <vector>

#include "combat/DuelStrike.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/Image.h"

namespace rt {

class FighterEnemy final : public Component {
public:
    static constexpr float kNearRange = 2.8f;        // m along its forward from chest height
    static constexpr float kChestHeight = 0.7f;      // m above its origin, along its up axis
    static constexpr float kGateSeconds = 2.0f;      // s between two near attacks
    static constexpr float kFarGateSeconds = 1.0f;
    static constexpr float kLandingWindow = 0.4f;    // s: the blow lands while the window holds at least this
    static constexpr float kHeroDamage = 0.1f;       // of the hero's life bar per reaction hit
    static constexpr float kDeadHealth = -0.2f;      // written once the death has started
    static constexpr float kRemoveSeconds = 5.0f;    // from the death to the body's removal
    static constexpr float kBarFade = 0.1f;          // floating-bar countdown lost per physics step
    static constexpr float kSlowMo = 0.3f, kSlowMoEnd = 0.5f;

    ObjectRef<Collider> hitBoxLeftHand, hitBoxLeftUpperHand, hitBoxRightHand, hitBoxRightUpperHand;
    ObjectRef<Collider> hitBoxLeftLeg, hitBoxLeftUpperLeg, hitBoxRightLeg, hitBoxRightUpperLeg;
    float hitBoxCollisionActiveTime = 0;  // s left of the current move's window
    ObjectRef<Collider> otherRef;         // striking limb of the current move
    std::string layerMaskNameRef;         // "Head" or "Body"; empty: no move pending
    int reactionNumberRef = 0;            // given to the hero; 0: no move pending
    bool attackCheck = true;              // the attack gate of the timed attack sequences
    int slowMoCount = 0;                  // heavy close attacks counted towards slow motion
    ObjectRef<GameObject> playerHealth;   // the hero's life bar: the fill of its image, 1 = full
    ObjectRef<Image> enemyHealth;         // this fighter's bar; its parent is the floating bar
    float enemyHealthAmount = 1;          // 1 = full
    float heroDamage = kHeroDamage;       // of the hero's life bar per blow that lands, 0..1: the fighter's strength
    float hideEnemyHealthAmount = 0;      // the floating bar shows while this is above 0
    bool lostgamecheck = true;            // true until this fighter has reported the hero's defeat
    ObjectRef<AudioSource> audio;         // played once per hit on the hero

    // The six moves; only from the ready state "Movement".
    void PunchButton1();
    void PunchButton2();
    void PunchButton3();
    void KickButton1();
    void KickButton2();
    void KickButton3();
    void LookAtPlayer();
    void INc_enemyhealthamount() { enemyHealthAmount = 1; }
    void ResetHitNumber();
    void ResetReactionNumber();
    void DestroyGameObject();
    Sequence AttackCallsNear();
    Sequence AttackCallsFar();
    void OpenAttackGate() { attackCheck = true; }

    bool dying() const { return dying_; }
    const RaycastHit& hitNear() const { return hitNear_; }

    void OnEnable() override;  // the camera frames the duel side-on
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;

    static void describe(Describe<FighterEnemy>& d) {
        d.field<&FighterEnemy::hitBoxLeftHand>("hitBoxLeftHand");
        d.field<&FighterEnemy::hitBoxLeftUpperHand>("hitBoxLeftUpperHand");
        d.field<&FighterEnemy::hitBoxRightHand>("hitBoxRightHand");
        d.field<&FighterEnemy::hitBoxRightUpperHand>("hitBoxRightUpperHand");
        d.field<&FighterEnemy::hitBoxLeftLeg>("hitBoxLeftLeg");
        d.field<&FighterEnemy::hitBoxLeftUpperLeg>("hitBoxLeftUpperLeg");
        d.field<&FighterEnemy::hitBoxRightLeg>("hitBoxRightLeg");
        d.field<&FighterEnemy::hitBoxRightUpperLeg>("hitBoxRightUpperLeg");
        d.field<&FighterEnemy::hitBoxCollisionActiveTime>("hitBoxCollisionActiveTime");
        d.field<&FighterEnemy::otherRef>("otherRef");
        d.field<&FighterEnemy::layerMaskNameRef>("layerMaskNameRef");
        d.field<&FighterEnemy::reactionNumberRef>("reactionNumberRef");
        d.field<&FighterEnemy::attackCheck>("attackCheck");
        d.field<&FighterEnemy::slowMoCount>("slowMoCount");
        d.field<&FighterEnemy::playerHealth>("playerHealth");
        d.field<&FighterEnemy::enemyHealth>("enemyHealth");
        d.field<&FighterEnemy::enemyHealthAmount>("enemyHealthAmount");
        d.field<&FighterEnemy::heroDamage>("heroDamage");
        d.field<&FighterEnemy::hideEnemyHealthAmount>("hideEnemyHealthAmount");
        d.field<&FighterEnemy::lostgamecheck>("lostgamecheck");
        d.field<&FighterEnemy::audio>("audio");
        d.handler<&FighterEnemy::PunchButton1>("PunchButton1");
        d.handler<&FighterEnemy::PunchButton2>("PunchButton2");
        d.handler<&FighterEnemy::PunchButton3>("PunchButton3");
        d.handler<&FighterEnemy::KickButton1>("KickButton1");
        d.handler<&FighterEnemy::KickButton2>("KickButton2");
        d.handler<&FighterEnemy::KickButton3>("KickButton3");
        d.handler<&FighterEnemy::LookAtPlayer>("LookAtPlayer");
        d.handler<&FighterEnemy::INc_enemyhealthamount>("INc_enemyhealthamount");
        d.handler<&FighterEnemy::ResetHitNumber>("ResetHitNumber");
        d.handler<&FighterEnemy::ResetReactionNumber>("ResetReactionNumber");
        d.handler<&FighterEnemy::DestroyGameObject>("DestroyGameObject");
        d.handler<&FighterEnemy::OpenAttackGate>("OpenAttackGate");
        d.sequence<&FighterEnemy::AttackCallsNear>("AttackCallsNear");
        d.sequence<&FighterEnemy::AttackCallsFar>("AttackCallsFar");
    }

private:
    struct Move {
        int hitNumber;
        ObjectRef<Collider> FighterEnemy::*limb;
        float window;  // s
        const char* layer;
        bool slowMo;   // counts towards slow motion
    };
    static const Move kMoves[6];
    void move(const Move& m);
    void attackTest();
    void attackNear();
    void nearMove();  // a head punch or a body kick, even odds
    Image* playerBar();

    ObjectRef<Animator> anim_;  // this fighter's, taken at start
    bool dying_ = false;        // the death latch: it starts once, the first step at or below 0
    bool warnedBar_ = false, warnedChain_ = false;
    RaycastHit hitNear_;
    std::vector<Collider*> found_, scratch_;
    // Characters this move has already struck: a move lands once on each, whatever state the
    // one struck is left in (in the large form's change the hero takes no reaction).
    std::vector<const GameObject*> landed_;
    duel::StruckQueue struck_;
};

}  // namespace rt
