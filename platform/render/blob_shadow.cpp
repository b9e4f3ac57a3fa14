// Grouping of renderers under one shadow.
#include "platform/render/blob_shadow.h"

#include "platform/render/mesh_renderer.h"

namespace rt {

static int enabledCount = 0;
static uint64_t switches = 0;  // shadows switched on or off so far

BlobShadow* BlobShadow::of(const GameObject& start) {
    if (!enabledCount) return nullptr;
    for (const GameObject* o = &start; o; o = o->transform().parent())
        if (auto* b = o->GetComponent<BlobShadow>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

BlobShadow* BlobShadow::of(MeshRenderer& r) {
    // Both counts only grow, so their sum changes whenever either does.
    const uint64_t now = switches + Transform::parentChanges();
    if (r.figureSeen != now) {
        r.figure = of(r.gameObject());
        r.figureSeen = now;
    }
    return r.figure;
}

bool BlobShadow::any() { return enabledCount > 0; }

void BlobShadow::OnEnable() {
    if (!counted_) ++enabledCount, ++switches;
    counted_ = true;
}

void BlobShadow::OnDisable() {
    if (counted_) --enabledCount, ++switches;
    counted_ = false;
}

BlobShadow::~BlobShadow() { OnDisable(); }

}  // namespace rt
