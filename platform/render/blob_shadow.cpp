// Grouping of renderers under one shadow.
#include "platform/render/blob_shadow.h"

namespace rt {

// Keeps a count of enabled components, so the walk up the parents is skipped when it is zero.
static int enabledCount = 0;

BlobShadow* BlobShadow::of(const GameObject& start) {
    if (!enabledCount) return nullptr;
    for (const GameObject* o = &start; o; o = o->transform().parent())
        if (auto* b = o->GetComponent<BlobShadow>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

bool BlobShadow::any() { return enabledCount > 0; }

void BlobShadow::OnEnable() {
    // The flag limits each object to one count, so the destructor's OnDisable after an earlier one
    // subtracts nothing.
    if (!counted_) ++enabledCount;
    counted_ = true;
}

void BlobShadow::OnDisable() {
    if (counted_) --enabledCount;
    counted_ = false;
}

BlobShadow::~BlobShadow() { OnDisable(); }

}  // namespace rt
