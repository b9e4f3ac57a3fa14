// A keyboard and gamepad shortcut for an on-screen button: when the named input button goes
// down (Escape or the pad's Start for "Pause"), the Button on this object is tapped as a click
// would, if it could be clicked now. One press taps one button: the pause button and the
// resume button that appears with it can share "Pause" without the press undoing itself.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace rt {

class ButtonShortcut final : public Component {
public:
    std::string input;  // a named input button (platform/input bindings), e.g. "Pause"

    void Update() override;

    static void describe(Describe<ButtonShortcut>& d) { d.field<&ButtonShortcut::input>("input"); }

private:
    static inline uint64_t usedFrame_ = ~uint64_t(0);  // the frame in which a press tapped a button
    static inline std::string usedInput_;
};

}  // namespace rt
