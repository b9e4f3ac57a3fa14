/*
 * Keeps a switch's state and its check graphic in step, and raises the change event only when a
 * click or setIsOn really flips the state.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/event_args.h"

namespace rt {

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->setEnabled(on);
}

void Toggle::setIsOn(bool on) {
    // Setting the present state again raises no event.
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    invokeWithValue(onValueChanged, on);
}

void Toggle::refreshLook() {
    Selectable::refreshLook();
    if (Graphic* g = graphic.get())
        if (g->enabled() != isOn_) g->setEnabled(isOn_);  // isOn may have been set as a field
}

bool Toggle::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return false;
    setIsOn(!isOn_);
    return true;
}

}  // namespace rt
