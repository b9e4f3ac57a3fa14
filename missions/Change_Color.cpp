// The destroyed-colour pulse.
#include "missions/Change_Color.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"

namespace rt {

// With length 1, t = 1.3 lies on the falling half and gives 2 - 1.3 = 0.7. A negative t is first
// moved into the period: -0.5 becomes 1.5 and gives 0.5.
float pingPong(double t, float length) {
    const double period = 2.0 * double(length);
    double m = std::fmod(t, period);
    if (m < 0) m += period;
    return float(m <= length ? m : period - m);
}

void Change_Color::Update() {
    if (!isDestroy) return;
    auto* r = gameObject().GetComponent<MeshRenderer>();
    const size_t slots = r && !r->materials.empty() ? r->materials.size() : 1;  // none listed: the default one
    if (!r || materialIndex < 0 || size_t(materialIndex) >= slots) {
        Log::warning("Change_Color on '" + gameObject().name + "': no material " + std::to_string(materialIndex));
        isDestroy = false;  // said once, not every frame
        return;
    }
    Material* m = r->material(size_t(materialIndex));  // this renderer's own copy
    const float k = pingPong(Time::time(), 1.0f) * kBlendPerFrame;
    const Color c = m->color;
    const Color d = DestroyedColor;
    // Each frame blends from the colour the last one left, so the steps add up and the falling
    // half only slows them. At the crest a red of 0.2 heading for 1 becomes 0.2 + 0.8 * 0.125 =
    // 0.3.
    m->color = Color{c.r + (d.r - c.r) * k, c.g + (d.g - c.g) * k, c.b + (d.b - c.b) * k, c.a + (d.a - c.a) * k};
}

}  // namespace rt
