// Marks a panel that takes all input while it is open (pause card, results, confirmations,
// advertisement panels): keys, pad and pointers reach only the top-most one and what is drawn
// over it, and closing it gives back the time scale of the open panel beneath (a pause under
// an advertisement stays a pause).
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/Selectable.h"

namespace rt {

class ModalPanel final : public Component {
public:
    // The time scale the game stands at while this panel is the top-most open one that holds
    // one; < 0 holds none (a confirmation over the pause card leaves the pause's).
    float timeScale = -1;
    // Focused when the panel opens; empty: its first widget in draw order.
    ObjectRef<Selectable> firstSelected;

    // The focus the player left on this panel when another opened over it.
    ObjectRef<Selectable> lastFocus;

    void OnDisable() override;

    static void describe(Describe<ModalPanel>& d) {
        d.field<&ModalPanel::timeScale>("timeScale");
        d.field<&ModalPanel::firstSelected>("firstSelected");
    }
};

}  // namespace rt
