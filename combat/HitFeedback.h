// What a landed blow does beside the damage, so that a hit is felt: the struck body slides back,
// both fighters' animation holds for a moment (hit-stop, not the time scale, which the missions
// own), the struck body flashes, a spark flies where it landed, and a heavy blow shakes the camera.
#pragma once

#include <vector>

#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace rt {

class Collider;
class MeshRenderer;

// A struck figure's flash: every part tinted at once, fading out over kSeconds. Made once per
// figure (see of) and left there, idle (disabled) between blows.
class HitFlash final : public Component {
public:
    static constexpr float kSeconds = 0.12f;  // s from the blow to no tint; the first half at full strength
    static constexpr Color kStruck{1, 0.96f, 0.88f, 0.7f};  // an enemy the hero lands on: white-hot
    static constexpr Color kHurt{1, 0.12f, 0.08f, 0.55f};    // the hero when struck: red

    float amount = 0;  // how much of the figure the tint covers now (0 none)
    int tinted = 0;    // of the parts painted last, those drawn (active and enabled)

    // The figure's flash, made (idle) on first use; a character with health makes its own as it
    // starts, so blows in play allocate nothing.
    static HitFlash& of(GameObject& figure);
    // Flashes `figure` and every part under it in `c` (rgb; a is the peak amount).
    static void on(GameObject& figure, Color c);
    void Update() override;

    static void describe(Describe<HitFlash>& d) {
        d.field<&HitFlash::amount>("amount");
        d.field<&HitFlash::tinted>("tinted");
    }

private:
    void paint(float a);
    Color colour_{};
    float left_ = 0;
    std::vector<ObjectRef<MeshRenderer>> parts_;
};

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
