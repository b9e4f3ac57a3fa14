// The on-screen movement joystick: a drag area (this object, with a raycast-target image),
// a base and a stick. Touching the area brings the base under the finger (when floating);
// dragging moves the stick up to `radius` from the base's middle and sets Horizontal and
// Vertical in -1..1 (right and up positive). Joystickintialposition puts both back and zeroes the axes.
#pragma once

#include <functional>

#include "platform/core/describe.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"

namespace rt {

class Joystick final : public Component, public PointerTarget {
public:
    ObjectRef<RectTransform> stick;   // the knob
    ObjectRef<RectTransform> base;    // the ring the knob moves in
    float radius = 80;                // reference pixels the stick may travel from the base's middle, > 0
    float deadZone = 0;               // axis magnitudes below this read 0, 0..1
    bool floating = true;             // the base moves to where the drag starts

    float Horizontal() const { return horizontal_; }
    float Vertical() const { return vertical_; }
    bool dragging() const { return pointer_ >= 0; }

    // The input service's view of the axes; called whenever they change (the app wires it).
    static inline std::function<void(float horizontal, float vertical)> axesChanged;

    // Stick and base back at their start positions, both axes 0, any drag in progress dropped.
    void Joystickintialposition();

    void Start() override;
    void OnDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    static void describe(Describe<Joystick>& d) {
        d.field<&Joystick::stick>("stick");
        d.field<&Joystick::base>("base");
        d.field<&Joystick::radius>("radius");
        d.field<&Joystick::deadZone>("deadZone");
        d.field<&Joystick::floating>("floating");
        d.handler<&Joystick::Joystickintialposition>("Joystickintialposition");
    }

private:
    void captureStart();
    void setAxes(float h, float v);
    // Where the stick rests when centred on the base as it stands now.
    Vec2 stickRest() const;

    float horizontal_ = 0, vertical_ = 0;
    int pointer_ = -1;  // the pointer dragging it, -1 none
    bool stickCaptured_ = false, baseCaptured_ = false;
    Vec2 stickStart_, baseStart_;  // anchoredPositions when first seen, reference pixels
};

}  // namespace rt
