// What a landed blow does beside the damage, so that a hit is felt: the struck body slides back,
// both fighters' animation holds for a moment (hit-stop, not the time scale, which the missions
// own), a spark flies where it landed, and a heavy blow shakes the camera.
#pragma once

#include "platform/core/object.h"

namespace rt {

class Collider;

struct HitFeedback {
    static constexpr float kPunchKnock = 0.5f;   // m a punch drives a brawler back (the chase eats a little of it)
    static constexpr float kKickKnock = 0.8f;    // m for a kick
    static constexpr float kLargeKnock = 2.5f;   // times further in the large form
    static constexpr float kHitStop = 0.06f;     // s both fighters hold still
    static constexpr float kHeavyHitStop = 0.09f;
    static constexpr float kShake = 0.07f;       // m the camera trembles on a heavy blow
    static constexpr float kShakeSeconds = 0.22f;
    static constexpr int kSparks = 14;           // particles of one spark

    // `victim` was struck by the attack collider `weapon`.
    static void blow(GameObject& victim, Collider& weapon);
    // The follow camera keeps this enemy in view beside the hero (not in a side-on duel).
    static void frameOpponent(GameObject& enemy);
    // A kick (the hero's feet, shins and knee) rather than a punch.
    static bool isKick(const GameObject& weapon);
};

}  // namespace rt
