// Mesh renderers: mesh lookup by name, shared and own materials, the list the renderer draws.
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/frustum.h"

namespace rt {

static std::vector<MeshRenderer*>& renderers() {
    static std::vector<MeshRenderer*> v;
    return v;
}

Material& defaultMaterial() {
    static Material m = [] {
        Material d;
        d.name = "default";
        return d;
    }();
    return m;
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return renderers(); }

void MeshRenderer::OnEnable() {
    if (listIndex_ != SIZE_MAX) return;
    listIndex_ = renderers().size();
    renderers().push_back(this);
}

void MeshRenderer::OnDisable() {
    if (listIndex_ == SIZE_MAX) return;
    auto& v = renderers();
    // Swap-remove keeps this O(1); draw order is sorted by the renderer anyway.
    v[listIndex_] = v.back();
    v[listIndex_]->listIndex_ = listIndex_;
    v.pop_back();
    listIndex_ = SIZE_MAX;
}

MeshRenderer::~MeshRenderer() { OnDisable(); }

const Mesh* MeshRenderer::meshData() {
    if (resolvedName_ != mesh) {
        resolvedName_ = mesh;
        resolved_ = MeshLibrary::get(mesh);
        if (!resolved_) Log::warning("MeshRenderer on '" + gameObject().name + "': no mesh named '" + mesh + "'");
    }
    return resolved_;
}

Material* MeshRenderer::sharedMaterial(size_t i) {
    if (materials.empty()) return &defaultMaterial();
    Material* m = materials[std::min(i, materials.size() - 1)].get();
    return m ? m : &defaultMaterial();
}

Material* MeshRenderer::material(size_t i) {
    if (materials.empty()) materials.push_back({"default", nullptr});
    if (i >= materials.size()) i = materials.size() - 1;
    AssetRef<Material>& ref = materials[i];
    if (std::find(owned_.begin(), owned_.end(), ref.ptr.get()) == owned_.end() || !ref.ptr) {
        // Copy on first use, so the shared asset and other renderers keep their look.
        const Material* src = ref.ptr ? ref.ptr.get() : &defaultMaterial();
        ref.ptr = std::make_shared<Material>(*src);
        owned_.push_back(ref.ptr.get());
    }
    return ref.ptr.get();
}

bool MeshRenderer::worldBounds(Vec3& mn, Vec3& mx) {
    const Mesh* m = meshData();
    if (!m) return false;
    transformBox(transform().localToWorld(), m->boundsMin, m->boundsMax, mn, mx);
    return true;
}

}  // namespace rt
