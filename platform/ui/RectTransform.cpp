// Anchored rect arithmetic: the anchors span a part of the parent, sizeDelta grows it,
// anchoredPosition moves the pivot from the point the pivot picks inside the anchors.
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/Canvas.h"

namespace rt {

UiRect RectTransform::compute(const UiRect& parent, Vec2 unit) const {
    // Work in y-up window pixels relative to the parent's bottom-left, flip at the end.
    float ax0 = anchorMin.x * parent.w, ax1 = anchorMax.x * parent.w;
    float ay0 = anchorMin.y * parent.h, ay1 = anchorMax.y * parent.h;
    float w = (ax1 - ax0) + sizeDelta.x * unit.x;
    float h = (ay1 - ay0) + sizeDelta.y * unit.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * unit.x;  // pivot, y up
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * unit.y;
    Vec3 s = transform().localScale();
    w *= std::fabs(s.x);
    h *= std::fabs(s.y);
    if (w < 0) w = 0;  // a negative span draws and hits nothing
    if (h < 0) h = 0;
    float left = px - pivot.x * w;
    float bottom = py - pivot.y * h;
    return {parent.x + left, parent.y + parent.h - (bottom + h), w, h};
}

UiRect RectTransform::screenRect() const {
    UiRect r;
    Canvas::rectOf(gameObject(), r);
    return r;
}

}  // namespace rt
