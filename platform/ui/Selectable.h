// The shared part of buttons, sliders and toggles: interactable, the four looks tinting
// the target graphic (normal, highlighted under the pointer, pressed, disabled).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"

namespace rt {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerTarget {
public:
    bool interactable = true;
    ObjectRef<Graphic> targetGraphic;  // empty: the graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // interactable, and no canvas group above switches interaction off.
    bool isInteractable() const;
    // Empty when the widget can be used now, else why not (inactive, disabled, not interactable).
    std::string useError() const;
    SelectionState state() const;
    bool hovered() const { return hover_ > 0; }
    bool pressed() const { return press_ > 0; }

    // Tints the target graphic for the current state (the canvas calls it while drawing).
    virtual void refreshLook();

    void Awake() override;
    void OnDisable() override;
    void onPointerEnter(const PointerEvent&) override { ++hover_; }
    void onPointerExit(const PointerEvent&) override { if (hover_ > 0) --hover_; }
    void onPointerDown(const PointerEvent&) override { ++press_; }
    void onPointerUp(const PointerEvent&) override { if (press_ > 0) --press_; }

    template <class T> static void describeSelectable(Describe<T>& d) {
        d.template field<&Selectable::interactable>("interactable");
        d.template field<&Selectable::targetGraphic>("targetGraphic");
        d.template field<&Selectable::normalColor>("normalColor");
        d.template field<&Selectable::highlightedColor>("highlightedColor");
        d.template field<&Selectable::pressedColor>("pressedColor");
        d.template field<&Selectable::disabledColor>("disabledColor");
    }

protected:
    Graphic* target();

private:
    int hover_ = 0;  // pointers over it
    int press_ = 0;  // pointers pressed on it
};

}  // namespace rt
