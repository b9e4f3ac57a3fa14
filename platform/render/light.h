// Lights: one directional light (the sun; the brightest enabled one is used) and point lights
// (the renderer uses the 8 nearest the view each frame).
#pragma once

#include <array>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace rt {

enum class LightType { Directional, Point };
template <> struct EnumNames<LightType> {
    static constexpr std::array<const char*, 2> names{"Directional", "Point"};
};

class Light final : public Component {
public:
    LightType type = LightType::Directional;  // directional shines along the object's forward
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;   // multiplier, >= 0 (a blinking light swings it between 0 and 8)
    float range = 10;      // metres: a point light fades to nothing at this distance

    static const std::vector<Light*>& enabledLights();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

    static void describe(Describe<Light>& d) {
        d.field<&Light::type>("type");
        d.field<&Light::color>("color");
        d.field<&Light::intensity>("intensity");
        d.field<&Light::range>("range");
    }
};

}  // namespace rt
