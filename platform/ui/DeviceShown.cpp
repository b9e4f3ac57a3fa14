/*
 * Each late step compares the device used last with the state cached in shown_, and changes the
 * group or label only when they differ.
 */
#include "platform/ui/DeviceShown.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/Text.h"

namespace rt {

void TouchControls::LateUpdate() {
    const int touch = UiNavigation::lastDevice() == InputDevice::Touch ? 1 : 0;
    if (touch == shown_) return;
    CanvasGroup* g = gameObject().GetComponent<CanvasGroup>();
    if (!g) {
        // shown_ is -1 only before the first pass, so a missing group is reported once, not at
        // every device change.
        if (shown_ == -1) Log::warning("TouchControls: no CanvasGroup on '" + gameObject().name + "'; the controls stay as they are");
        shown_ = touch;
        return;
    }
    shown_ = touch;
    g->alpha = float(touch);
    // Canvas::raycast ignores alpha, so faded controls would still catch pointer hits without
    // this.
    g->blocksRaycasts = touch == 1;
}

void InputPrompt::LateUpdate() {
    const InputDevice d = UiNavigation::lastDevice();
    const int now = d == InputDevice::Gamepad ? 1 : d == InputDevice::Touch ? 2 : 0;
    if (now == shown_) return;
    Text* t = gameObject().GetComponent<Text>();
    // Leaves shown_ unchanged, so a Text added later still gets its words.
    if (!t) return;
    shown_ = now;
    const std::string& id = now == 1 ? gamepad : now == 2 ? touch : keyboard;
    if (id.empty()) t->setRaw("");  // no words for this device: blank, not the last device's
    else t->setKey(id);
}

}  // namespace rt
