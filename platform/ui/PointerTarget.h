// What a widget that takes pointer input implements (buttons, sliders, toggles, the
// joystick). The canvas routes each pointer to the first enabled handler at or above the
// top-most hit; positions are window pixels, top-left origin.
#pragma once

namespace rt {

struct PointerEvent {
    int pointer = 0;  // 0 the mouse, 1.. touches
    float x = 0, y = 0;
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}  // moves of a pointer pressed on this handler
    virtual void onPointerUp(const PointerEvent&) {}
    // Released over the handler it was pressed on. True when the click ran something.
    virtual bool onPointerClick(const PointerEvent&) { return false; }
};

}  // namespace rt
