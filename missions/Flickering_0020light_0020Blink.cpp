// The blinking light.
#include "missions/Flickering_0020light_0020Blink.h"

#include "platform/core/log.h"
#include "platform/render/light.h"

namespace rt {

void Flickering_0020light_0020Blink::Start() {
    if (!gameObject().GetComponent<Light>()) {
        Log::warning("Flickering light on '" + gameObject().name + "': no light to blink");
        return;
    }
    StartSequence(flickerLight());
}

Sequence Flickering_0020light_0020Blink::flickerLight() {
    while (flickering) {
        co_await wait(kStepSeconds);
        // Looked up after each wait: the light may have been removed meanwhile.
        Light* light = gameObject().GetComponent<Light>();
        if (!light) co_return;
        light->intensity += kRaise;
        co_await wait(kStepSeconds);
        light = gameObject().GetComponent<Light>();
        if (!light) co_return;
        light->intensity = 0;
    }
}

}  // namespace rt
