// Animation clips of the humanoid: keyframed poses with easing, made in code (clips_*.cpp)
// and named for the animator controllers ("idle", "walk", "jab", "kick_front" ...).
#pragma once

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

// The built-in clips, made on first use. Null for an unknown name.
const Clip* findClip(std::string_view name);
const std::vector<Clip>& clipLibrary();

}  // namespace rt
