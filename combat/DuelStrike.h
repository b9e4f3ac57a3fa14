// The duel's blows, shared by the hero's Fighter and the duel fighter: a sphere test about a
// striking limb against the "Head" or "Body" layer, the character a collider belongs to, and
// the struck characters whose reaction number is put back to 0 a moment after the blow.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace rt::duel {

constexpr float kStrikeRadius = 0.2f;        // m about the centre of the limb's box
constexpr float kResetSeconds = 0.1f;        // "HitNumber" and "ReactionNumber" back to 0 after this

// Appends to `out` the colliders on layer `layerName` within kStrikeRadius of the limb's box
// centre, in creation order. An unknown layer finds nothing (logged once per name by physics).
void strike(const Collider& limb, std::string_view layerName, std::vector<Collider*>& out,
            std::vector<Collider*>& scratch);

// The character a struck collider belongs to: `o` or its nearest ancestor tagged `tag`, or null.
// Characters are nested under mission groups in the gameplay scene, so the top of the hierarchy
// is a group, not the character.
GameObject* character(GameObject& o, std::string_view tag);

// Turns `who` about the world up axis so that its forward points at `target`. The duellists
// stand on one floor; tilting them towards a jumping opponent would lay them over.
void face(Transform& who, Vec3 target);

// The duel's slow motion. Only a time scale the duel set is put back to 1: a pause, the
// advertisement's near-stop or a result screen set by others is left alone.
void setSlowMotion(float scale);
void endSlowMotion();
bool slowMotionOn();

// Animators struck, in the order of the blows; each scheduled reset takes the oldest one.
// Fixed room, so blows allocate nothing; a blow beyond it resets the oldest at once.
class StruckQueue {
public:
    void push(Animator* a);
    void popAndReset();  // "ReactionNumber" := 0 on the oldest struck animator still alive
    size_t size() const { return count_; }
    void clear() { head_ = count_ = 0; }

private:
    static constexpr size_t kRoom = 32;
    std::array<ObjectRef<Animator>, kRoom> ring_{};
    size_t head_ = 0, count_ = 0;
};

}  // namespace rt::duel
