// One soft round shadow for a whole figure: the renderers on this object and below it cast a
// single shadow on the ground under their joint box, instead of one per body part. Put it on
// characters built from parts (a humanoid rig's object), vehicles made of several meshes, etc.
#pragma once

#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace rt {

class BlobShadow final : public Component {
public:
    float scale = 1;     // multiplies the shadow's size
    float strength = 1;  // multiplies its darkness, 0..2

    // The nearest enabled BlobShadow on o or above it, or null.
    static BlobShadow* of(const GameObject& o);
    // Whether any is enabled (renderers skip the search when none is).
    static bool any();

    void OnEnable() override;
    void OnDisable() override;
    ~BlobShadow() override;

    // Renderer bookkeeping: the frame this group was last gathered and its slot then.
    uint64_t frame = ~0ull;
    int slot = -1;

    static void describe(Describe<BlobShadow>& d) {
        d.field<&BlobShadow::scale>("scale");
        d.field<&BlobShadow::strength>("strength");
    }

private:
    bool counted_ = false;
};

}  // namespace rt
