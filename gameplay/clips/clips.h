// The people's clips: standing, walking and running, punches, kicks and the reactions to them,
// and the story's actions (rescues, flight, the transformation, deaths). The animator
// controllers in content/animators name them; registerHumanoidClips puts them in the engine's
// clip library, which the gameplay types' registration does.
#pragma once

#include <vector>

#include "platform/anim/clip_authoring.h"

namespace rt::clips {

// Adds every clip below to the library (once: later calls do nothing).
void registerHumanoidClips();

// For the clip sets: the shared poses.
Pose relaxed();                    // standing at ease, arms by the sides
Pose guard();                      // fighting stance: fists up, left foot forward, knees soft
Pose carryArms(const Pose& base);  // both forearms held out under a person

// Clip sets, one per source file.
void addLocomotionClips(std::vector<Clip>& out);
void addCombatClips(std::vector<Clip>& out);
void addStoryClips(std::vector<Clip>& out);

}  // namespace rt::clips
