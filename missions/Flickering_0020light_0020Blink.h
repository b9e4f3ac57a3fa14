// Decoration: a light that blinks, one second on and one second off in game time, from one
// second after it starts, while `flickering` is set (tested once per cycle, when it goes dark).
#pragma once

#include "platform/core/describe.h"

namespace rt {

class Flickering_0020light_0020Blink final : public Component {
public:
    static constexpr float kStepSeconds = 1;  // game time per phase
    static constexpr float kRaise = 8;        // intensity added when it lights up

    bool flickering = true;

    void Start() override;
    void Main() {}
    Sequence flickerLight();

    static void describe(Describe<Flickering_0020light_0020Blink>& d) {
        d.field<&Flickering_0020light_0020Blink::flickering>("flickering");
        d.handler<&Flickering_0020light_0020Blink::Main>("Main");
        d.sequence<&Flickering_0020light_0020Blink::flickerLight>("flickerLight");
    }
};

}  // namespace rt
