// The hero's attack animations without damage: each button turns the hero to the last listed
// enemy and plays attack 1 to 6. No idle check, no window, no blow.
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/describe.h"

namespace rt {

class ActionReactionAnim final : public Component {
public:
    ObjectRef<GameObject> player;               // the hero
    std::vector<ObjectRef<GameObject>> enemy;   // only the last entry is looked at

    void PunchButton1() { press(1); }
    void PunchButton2() { press(2); }
    void PunchButton3() { press(3); }
    void KickButton1() { press(4); }
    void KickButton2() { press(5); }
    void KickButton3() { press(6); }
    void LookAtEnemy();
    void ResetHitNumber();

    static void describe(Describe<ActionReactionAnim>& d) {
        d.field<&ActionReactionAnim::player>("player");
        d.field<&ActionReactionAnim::enemy>("enemy");
        d.handler<&ActionReactionAnim::PunchButton1>("PunchButton1");
        d.handler<&ActionReactionAnim::PunchButton2>("PunchButton2");
        d.handler<&ActionReactionAnim::PunchButton3>("PunchButton3");
        d.handler<&ActionReactionAnim::KickButton1>("KickButton1");
        d.handler<&ActionReactionAnim::KickButton2>("KickButton2");
        d.handler<&ActionReactionAnim::KickButton3>("KickButton3");
        d.handler<&ActionReactionAnim::LookAtEnemy>("LookAtEnemy");
        d.handler<&ActionReactionAnim::ResetHitNumber>("ResetHitNumber");
    }

private:
    void press(int hitNumber);
    Animator* playerAnimator() const;
};

}  // namespace rt
