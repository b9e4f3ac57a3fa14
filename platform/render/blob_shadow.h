// One soft round shadow for a whole figure: the renderers on this object and below it cast a
// single shadow on the ground under their joint box, instead of one per body part. Put it on
// characters built from parts (a humanoid rig's object), vehicles made of several meshes, etc.
#pragma once

#include <cstdint>

#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace rt {

class MeshRenderer;

class BlobShadow final : public Component {
public:
    float scale = 1;     // multiplies the shadow's size
    float strength = 1;  // multiplies its darkness, 0..2

    // The nearest enabled BlobShadow on o or above it, or null.
    static BlobShadow* of(const GameObject& o);
    // Whether any is enabled (renderers skip the search when none is).
    static bool any();
    // The one a renderer's part belongs to (of(its object)), looked up again only after a
    // shadow was switched on or off or a transform given a new parent anywhere.
    static BlobShadow* of(MeshRenderer& r);

    void OnEnable() override;
    void OnDisable() override;
    ~BlobShadow() override;

    // Renderer bookkeeping: the frame this group was last gathered and its slot then, and the
    // level of detail the figure was last drawn at (0 whole; kept so it switches with hysteresis).
    uint64_t frame = ~0ull;
    int slot = -1;
    int lod = 0;

    static void describe(Describe<BlobShadow>& d) {
        d.field<&BlobShadow::scale>("scale");
        d.field<&BlobShadow::strength>("strength");
    }

private:
    bool counted_ = false;
};

}  // namespace rt
