// A keyboard and gamepad shortcut for an on-screen button: when the named input button goes
// down (Escape or the pad's Start for "Pause", Escape or B for "Cancel"), the Button on this
// object is tapped as a click would, if a pointer could reach it now (so not under a modal
// panel). The menu navigation pass (Navigation.h) does the tapping, one action per key press:
// the pause button and the resume button that appears with it share "Pause" without the press
// undoing itself, and Escape over a confirmation taps only that confirmation's Cancel.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace rt {

class ButtonShortcut final : public Component {
public:
    std::string input;  // a named input button (platform/input bindings), e.g. "Pause"

    static void describe(Describe<ButtonShortcut>& d) { d.field<&ButtonShortcut::input>("input"); }
};

}  // namespace rt
