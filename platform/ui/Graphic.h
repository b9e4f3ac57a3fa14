// The base of everything the canvas draws (images, raw images, text): a colour, a tint
// set by the selectable that drives it, and whether pointer hits stop at it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/ui/draw_list.h"

namespace rt {

class Graphic : public Component {
public:
    Color color;                 // multiplied with the tint and the canvas groups' alpha
    bool raycastTarget = true;   // pointer hits stop here (a panel hides what is below it)

    // Set by a Button/Slider/Toggle look; not a scene field.
    Color tint;

    // Appends this graphic's draw commands for its rect in window pixels.
    // unit: window pixels per reference pixel at this node; alpha: canvas groups' product.
    virtual void emit(UiDrawList& out, const UiRect& rect, Vec2 unit, float alpha) = 0;

    Color drawColor(float alpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    }

    template <class T> static void describeGraphic(Describe<T>& d) {
        d.template field<&Graphic::color>("color");
        d.template field<&Graphic::raycastTarget>("raycastTarget");
    }
};

}  // namespace rt
