// Menus by keyboard and gamepad. Once per frame, before Update: which widgets input may reach
// (the top-most open modal panel and what is drawn over it, else everything), the focus moved
// by the arrows, d-pad, left stick and Tab, Submit on the focused widget, button shortcuts
// (Esc, Start, B ...) reaching only buttons a pointer could reach, one action per key press,
// and the device the player used last (prompts and touch controls follow it).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/engine.h"

namespace rt {

class Canvas;
class GameObject;
class ModalPanel;
class Selectable;

enum class InputDevice : uint8_t { Keyboard, Mouse, Gamepad, Touch };

class UiNavigation final : public System {
public:
    static UiNavigation& instance();
    void preUpdate(float) override { frame(); }

    // The pass above; the system runs it, tests may call it.
    static void frame();

    // The open modal panel on top (draw order), or null.
    static ModalPanel* topModal();
    // True when keys and pointers may reach o now: no modal is open, o is inside the top-most
    // one, or o is on a canvas drawn above that panel's canvas.
    static bool inScope(const GameObject& o);
    // True when a pointer at the widget's middle would reach it (in scope, not covered).
    static bool reachable(const Selectable& s);

    static Selectable* focused();
    static void setFocus(Selectable* s);
    // The focus ring shows while the player steers with keys or a pad.
    static bool focusVisible();

    // True when a key or pad button bound to `name` went down this frame and a menu action of
    // this frame's pass took it (Submit on the focus, a button's shortcut).
    static bool took(std::string_view name);

    static InputDevice lastDevice();
    static void noteDevice(InputDevice d);

    // Key repeat for a held direction, seconds of unscaled time.
    static constexpr float kRepeatDelay = 0.45f, kRepeatEvery = 0.15f;

    static void reset();  // focus, device and repeat forgotten (tests, scene changes)
};

}  // namespace rt
