// The list of enabled lights the renderer reads each frame.
#include "platform/render/light.h"

#include <algorithm>

namespace rt {

static std::vector<Light*>& lights() {
    static std::vector<Light*> v;
    return v;
}

const std::vector<Light*>& Light::enabledLights() { return lights(); }

void Light::OnEnable() {
    if (std::find(lights().begin(), lights().end(), this) == lights().end()) lights().push_back(this);
}

void Light::OnDisable() { lights().erase(std::remove(lights().begin(), lights().end(), this), lights().end()); }

Light::~Light() { OnDisable(); }

}  // namespace rt
