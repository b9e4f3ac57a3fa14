// Turns a menu's character model slowly about its vertical axis, as on a display stand.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class Turntable final : public Component {
public:
    float degreesPerSecond = 30;  // about the local y axis; negative turns the other way

    void Update() override;

    static void describe(Describe<Turntable>& d) { d.field<&Turntable::degreesPerSecond>("degreesPerSecond"); }
};

}  // namespace rt
