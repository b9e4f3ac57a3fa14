// Rotators: objects spun about one of their own axes each frame: fans and signs (z), pickups
// and props (y). Carrotate turns a fixed step per frame, so its speed follows the frame rate
// and it keeps turning while the game is paused.
#pragma once

#include "platform/core/describe.h"

namespace rt {

// About its own z, RotationSpeed degrees per second.
class rotation final : public Component {
public:
    float RotationSpeed = 0;
    void Update() override;
    static void describe(Describe<rotation>& d) { d.field<&rotation::RotationSpeed>("RotationSpeed"); }
};

// About its own y, 90 degrees per second.
class ObjectRotaion final : public Component {
public:
    void Update() override;
};

// About its own y, RotationSpeed degrees per second.
class Keyrotate final : public Component {
public:
    float RotationSpeed = 0;
    void Update() override;
    static void describe(Describe<Keyrotate>& d) { d.field<&Keyrotate::RotationSpeed>("RotationSpeed"); }
};

// About its own y, speed degrees every frame (not scaled by the frame time).
class Carrotate final : public Component {
public:
    float speed = 0;
    void Update() override;
    static void describe(Describe<Carrotate>& d) { d.field<&Carrotate::speed>("speed"); }
};

}  // namespace rt
