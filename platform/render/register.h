// Registers the render components and the material and texture loaders.
#pragma once

namespace rt {
void registerRenderTypes();
}
