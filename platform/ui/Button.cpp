// Clicks and taps.
#include "platform/ui/Button.h"

namespace rt {

bool Button::tap() {
    if (!tapError().empty()) return false;
    run();
    return true;
}

bool Button::onPointerClick(const PointerEvent&) {
    // The pointer router only reaches active, enabled handlers; interactable is ours to check.
    if (!isInteractable()) {
        onLockedClick.invoke();
        return false;
    }
    run();
    return true;
}

void Button::run() {
    if (!clickClip.empty() && clickSound) clickSound(clickClip);
    onClick.invoke();
    // A handler may add or clear listeners: run over a stable count.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        auto f = listeners_[i];
        f();
    }
}

}  // namespace rt
