// The animation step of the frame.
#include "platform/anim/animation_system.h"

#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"

namespace rt {

void AnimationSystem::lateUpdate(float dt) {
    Animator::advanceAll(dt);
    HumanoidRig::poseAll();
}

AnimationSystem& AnimationSystem::instance() {
    static AnimationSystem s;
    return s;
}

}  // namespace rt
