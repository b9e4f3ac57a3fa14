// The splash's loading bar: fills its image at a rate set by "Barspeed" (0.2 fills it over
// about 26 s, 30 at once), the value the splash gives the bar's animator.
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/Image.h"

namespace rt {

class LoadingBarSweep final : public Component {
public:
    static constexpr float kFillPerSpeedSecond = 0.19f;  // fill per second per unit of speed
    float Barspeed = 0;
    ObjectRef<Image> fill;  // the image filled 0..1; the one on this object when unset
    void Update() override;
    static void describe(Describe<LoadingBarSweep>& d) {
        d.field<&LoadingBarSweep::Barspeed>("Barspeed");
        d.field<&LoadingBarSweep::fill>("fill");
    }
};

}  // namespace rt
