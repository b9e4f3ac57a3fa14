// Draws a mesh with a list of materials: material i paints sub-mesh i (the last one paints any
// further sub-meshes). Only enabled renderers on active objects draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace rt {

class BlobShadow;

class MeshRenderer final : public Component {
public:
    std::string mesh = "box";                 // a MeshLibrary name ("box", "person", ...)
    std::vector<AssetRef<Material>> materials;  // empty: the "default" material
    bool castShadows = true;                  // a soft round shadow on the ground below (see BlobShadow)
    // Laid over the lit surface: rgb the colour, a how much of the surface it replaces (0 none,
    // 1 flat colour). Runtime only, never saved; a struck figure's flash sets it on every part.
    // It travels with each drawn instance, so a tinted renderer batches with untinted ones.
    Color tint{1, 1, 1, 0};

    // The mesh named by `mesh`, or null (logged once per name change) when there is none.
    const Mesh* meshData();
    // The shared material i (what every renderer naming it sees), or the default one.
    Material* sharedMaterial(size_t i = 0);
    // This renderer's own copy of material i, made on first use: changing it changes this
    // renderer only (a destroyed prop turning red, a flickering sign).
    Material* material(size_t i = 0);
    // The world-space box around the mesh; false when there is no mesh.
    bool worldBounds(Vec3& min, Vec3& max);

    static const std::vector<MeshRenderer*>& enabledRenderers();

    // Renderer bookkeeping: the figure it belongs to (see BlobShadow::of) and when it looked.
    BlobShadow* figure = nullptr;
    uint64_t figureSeen = ~0ull;

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

    static void describe(Describe<MeshRenderer>& d) {
        d.field<&MeshRenderer::mesh>("mesh");
        d.field<&MeshRenderer::materials>("materials");
        d.field<&MeshRenderer::castShadows>("castShadows");
    }

private:
    std::string resolvedName_;
    const Mesh* resolved_ = nullptr;
    size_t listIndex_ = SIZE_MAX;
    std::vector<const Material*> owned_;  // materials this renderer copied for itself
};

// The white lit material renderers use when they name none.
Material& defaultMaterial();

}  // namespace rt
