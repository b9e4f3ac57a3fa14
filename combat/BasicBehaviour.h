// The hero's movement controller: the kit's third-person controller (walking, flying, the
// camera-relative stick) with the game's free-roam attacks on top: a punch or kick button plays
// one of two punches or kicks and switches the attack colliders of that kind on for 0.7 s.
#pragma once

#include <vector>

#include "platform/core/describe.h"
#include "platform/kits/ThirdPersonController.h"

namespace rt {

class BasicBehaviour : public ThirdPersonController {
public:
    static constexpr float kAttackSeconds = 0.7f;  // the attack colliders stay on this long
    static constexpr size_t kHitColliders = 10;

    // True while the hero's animator is in the kick state "KB_p_MidKickStraight_R"; recomputed
    // at the end of every frame step of the controller.
    static inline bool kick_mode = false;

    // The ten attack colliders (each with a capsule collider, normally off): entries 0, 2, 4,
    // 6, 8 kick, entries 1, 3, 5, 7, 9 punch.
    std::vector<ObjectRef<GameObject>> p_hitcol;

    // The punch and kick buttons: only from the idle states "Idle", "Idle 0" and "Idle 1".
    void onpunchbtn();
    void onkickbtn();
    void off_p_col();    // "Kick" and "Punch" back to 0, every attack collider off
    void onfirethrow();  // the transformation: trigger "Firethrow"

    static void describe(Describe<BasicBehaviour>& d) {
        d.staticField<&BasicBehaviour::kick_mode>("kick_mode");
        describeCommon(d);
        d.field<&BasicBehaviour::p_hitcol>("p_hitcol");
        d.handler<&BasicBehaviour::onpunchbtn>("onpunchbtn");
        d.handler<&BasicBehaviour::onkickbtn>("onkickbtn");
        d.handler<&BasicBehaviour::off_p_col>("off_p_col");
        d.handler<&BasicBehaviour::onfirethrow>("onfirethrow");
    }

    void Start() override;
    // While a cut-scene has the screen the stick and the attack buttons do nothing.
    void Update() override;

protected:
    // The keyboard's and pad's attack buttons, then the kick flag.
    void afterBehaviours(float dt) override;

private:
    // From an idle state: the int `param` to 1 or 2 and the colliders from `first` on, every other one.
    void attack(const char* param, size_t first);
    void setCollider(size_t i, bool on);
    bool inIdle() const;
    void faceNearestEnemy();
    bool warned_ = false;
};

}  // namespace rt
