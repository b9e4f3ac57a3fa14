/*
 * Adds the Animator and HumanoidRig component types, sets the loader for AnimatorController assets
 * and hands the animation system to the engine. The first three steps repeat on each call, while a
 * static flag limits the last to one.
 */
#include "platform/anim/register.h"

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/assets.h"
#include "platform/core/describe.h"

namespace rt {

void registerAnimTypes() {
    Animator::addRuntimeFields(Registry::add<Animator>("Animator"));
    Registry::add<HumanoidRig>("HumanoidRig");
    Assets::setLoader<AnimatorController>(loadAnimatorController);
    static bool joined = false;
    if (!joined) {
        Engine::addSystem(&AnimationSystem::instance());
        joined = true;
    }
}

}  // namespace rt
