// Animation clips of the humanoid: keyframed poses with easing, and the library the animator
// controllers name them from ("idle", "walk", "jab", "kick_front" ...). The game fills the
// library at start (gameplay/clips); clip_authoring.h helps write clips in code.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/pose.h"

namespace rt {

// How a key is approached from the key before it.
enum class Ease : uint8_t {
    Linear,
    In,     // slow start (a wind-up gathering)
    Out,    // fast start, slow finish (a strike snapping out)
    InOut,  // smooth both ends (holds, recoveries, loops)
};
float applyEase(Ease e, float u);  // u in 0..1

struct ClipKey {
    float time = 0;  // seconds from the clip start, ascending; the first key is at 0
    Ease ease = Ease::InOut;
    Pose pose;
};

struct Clip {
    std::string name;
    float length = 1;       // seconds, > 0
    bool loop = false;      // a looping clip runs from its last key back to its first
    Vec3 rootVelocity;      // metres per second, character space: what root motion moves
    std::vector<ClipKey> keys;

    // The pose at a normalised time: looping clips wrap, others clamp to 0..1.
    void sample(float normalizedTime, Pose& out) const;
};

// Adds clips to the library, before any controller naming them loads; one with the name of a
// clip already there replaces it in place. A clip keeps its address for the whole run
// (controllers hold pointers to their clips), and the library outlives engine resets.
void addClips(std::vector<Clip> clips);
// Null for a name the library does not hold.
const Clip* findClip(std::string_view name);
const std::deque<Clip>& clipLibrary();

}  // namespace rt
