// Render types known to scenes by name, and the asset loaders they name materials and textures with.
#include "platform/render/register.h"

#include "platform/core/describe.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace rt {

void registerRenderTypes() {
    Registry::add<Camera>("Camera");
    Registry::add<MeshRenderer>("MeshRenderer");
    Registry::add<Light>("Light");
    Registry::add<RenderSettings>("RenderSettings");
    Registry::add<BlobShadow>("BlobShadow");
    Registry::add<ParticleSystem>("ParticleSystem");
    Assets::setLoader<Material>(loadMaterial);
    Assets::setLoader<Texture>(loadTexture);
}

}  // namespace rt
