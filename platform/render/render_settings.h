// A scene's look: ambient light, sky gradient and distance fog. The last enabled RenderSettings
// component applies; without one the defaults below do.
#pragma once

#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace rt {

struct SceneLook {
    Color ambientColor{0.52f, 0.56f, 0.64f, 1};  // light from above on every lit surface
    Color groundColor{0.30f, 0.27f, 0.24f, 1};   // light from below (hemisphere ambient)
    Color skyColor{0.32f, 0.52f, 0.80f, 1};      // sky at the zenith
    Color horizonColor{0.74f, 0.82f, 0.90f, 1};  // sky at the horizon
    bool fog = true;
    Color fogColor{0.74f, 0.82f, 0.90f, 1};
    float fogStart = 40;   // metres from the camera where fog begins
    float fogEnd = 220;    // metres where it hides everything
};

class RenderSettings final : public Component {
public:
    Color ambientColor = SceneLook{}.ambientColor;
    Color groundColor = SceneLook{}.groundColor;
    Color skyColor = SceneLook{}.skyColor;
    Color horizonColor = SceneLook{}.horizonColor;
    bool fog = SceneLook{}.fog;
    Color fogColor = SceneLook{}.fogColor;
    float fogStart = SceneLook{}.fogStart;  // metres
    float fogEnd = SceneLook{}.fogEnd;      // metres, > fogStart

    // What the renderer uses this frame: the last enabled component's values, else the defaults.
    static SceneLook current();

    void OnEnable() override;
    void OnDisable() override;
    ~RenderSettings() override;

    static void describe(Describe<RenderSettings>& d) {
        d.field<&RenderSettings::ambientColor>("ambientColor");
        d.field<&RenderSettings::groundColor>("groundColor");
        d.field<&RenderSettings::skyColor>("skyColor");
        d.field<&RenderSettings::horizonColor>("horizonColor");
        d.field<&RenderSettings::fog>("fog");
        d.field<&RenderSettings::fogColor>("fogColor");
        d.field<&RenderSettings::fogStart>("fogStart");
        d.field<&RenderSettings::fogEnd>("fogEnd");
    }
};

}  // namespace rt
