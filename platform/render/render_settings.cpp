// The scene look in force: the last enabled RenderSettings component.
#include "platform/render/render_settings.h"

#include <algorithm>
#include <vector>

namespace rt {

// Keeps the enabled components in the order they were switched on, so that current() can copy the
// newest one's values, or return the defaults when there are none.
static std::vector<RenderSettings*>& settings() {
    static std::vector<RenderSettings*> v;
    return v;
}

SceneLook RenderSettings::current() {
    if (settings().empty()) return {};
    const RenderSettings& r = *settings().back();
    return {r.ambientColor, r.groundColor, r.skyColor, r.horizonColor, r.fog, r.fogColor, r.fogStart, r.fogEnd};
}

void RenderSettings::OnEnable() {
    // Leaves the list first, so enabling again moves this entry to the end without a duplicate.
    OnDisable();
    settings().push_back(this);
}

void RenderSettings::OnDisable() { settings().erase(std::remove(settings().begin(), settings().end(), this), settings().end()); }

RenderSettings::~RenderSettings() { OnDisable(); }

}  // namespace rt
