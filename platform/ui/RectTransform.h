// Where a widget sits: anchors as fractions of the parent rect, a pivot, a position and a
// size in reference pixels (the canvas's 1280x720 design space). y points up here, as in
// the scene files: anchor (0,0) is the parent's bottom-left corner, (1,1) its top-right.
#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/ui/draw_list.h"

namespace rt {

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};    // fractions of the parent rect, 0..1
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};        // fraction of this rect that anchoredPosition places
    Vec2 anchoredPosition;         // reference pixels from the anchors' reference point to the pivot
    Vec2 sizeDelta{100, 100};      // reference pixels added to the anchors' span

    // The rect in window pixels (top-left origin) inside `parent` (window pixels), with
    // `unit` window pixels per reference pixel; the object's local scale scales it about the pivot.
    UiRect compute(const UiRect& parent, Vec2 unit) const;

    // The rect in window pixels at the current screen size (Canvas::screenWidth/Height).
    // Empty when the object is under no canvas.
    UiRect screenRect() const;

    static void describe(Describe<RectTransform>& d) {
        d.field<&RectTransform::anchorMin>("anchorMin");
        d.field<&RectTransform::anchorMax>("anchorMax");
        d.field<&RectTransform::pivot>("pivot");
        d.field<&RectTransform::anchoredPosition>("anchoredPosition");
        d.field<&RectTransform::sizeDelta>("sizeDelta");
    }
};

}  // namespace rt
