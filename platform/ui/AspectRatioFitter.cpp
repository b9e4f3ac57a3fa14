// The fitter's modes; sizes keep the pivot where the rect placed it, parent modes centre
// on the parent's point the pivot picks (the middle for the usual 0.5, 0.5 pivot).
#include "platform/ui/AspectRatioFitter.h"

namespace rt {

void AspectRatioFitter::apply(const UiRect& parent, UiRect& r, Vec2 pivot) const {
    if (!(aspectRatio > 0)) return;  // 0, negative or NaN: leave the rect alone
    // Pivot point in top-left window pixels (pivot.y counts from the bottom).
    float pvx = r.x + pivot.x * r.w, pvy = r.y + (1 - pivot.y) * r.h;
    float w = r.w, h = r.h;
    switch (aspectMode) {
    case AspectMode::None: return;
    case AspectMode::WidthControlsHeight: h = w / aspectRatio; break;
    case AspectMode::HeightControlsWidth: w = h * aspectRatio; break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        if (parent.w <= 0 || parent.h <= 0) return;
        bool fit = aspectMode == AspectMode::FitInParent;
        float parentRatio = parent.w / parent.h;
        bool widthBound = fit ? aspectRatio >= parentRatio : aspectRatio < parentRatio;
        if (widthBound) { w = parent.w; h = w / aspectRatio; }
        else { h = parent.h; w = h * aspectRatio; }
        pvx = parent.x + pivot.x * parent.w;
        pvy = parent.y + (1 - pivot.y) * parent.h;
        break;
    }
    }
    r = {pvx - pivot.x * w, pvy - (1 - pivot.y) * h, w, h};
}

}  // namespace rt
