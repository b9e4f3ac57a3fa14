// An on/off switch: a click flips isOn, shows or hides its check graphic and raises
// onValueChanged (a bool handler bound without an argument gets the new state).
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/event_args.h"

namespace rt {

class Toggle final : public Selectable {
public:
    ObjectRef<Graphic> graphic;  // the check mark, enabled while on
    BoolEvent onValueChanged;   // a bool handler bound without "arg" gets the state

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void refreshLook() override;
    bool onPointerClick(const PointerEvent&) override;

    static void describe(Describe<Toggle>& d) {
        describeSelectable(d);
        d.field<&Toggle::isOn_>("isOn");
        d.field<&Toggle::graphic>("graphic");
        d.field<&Toggle::onValueChanged>("onValueChanged");
    }

private:
    bool isOn_ = true;
};

}  // namespace rt
