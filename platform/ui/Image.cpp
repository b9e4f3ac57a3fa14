// Image draw commands.
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/RectTransform.h"

namespace rt {

// Scales by the tighter side, then the pivot shares out the spare space. A 200x100 picture in a
// 100x100 rect gets s = 0.5 and becomes 100x50; pivot.y 1 puts it at the top, as the pivot counts
// up while rect y runs down. An empty picture or rect returns r unchanged, which avoids dividing
// by zero.
UiRect fitAspect(const UiRect& r, float w, float h, Vec2 pivot) {
    if (w <= 0 || h <= 0 || r.w <= 0 || r.h <= 0) return r;
    float s = std::min(r.w / w, r.h / h);
    float fw = w * s, fh = h * s;
    return {r.x + (r.w - fw) * pivot.x, r.y + (r.h - fh) * (1 - pivot.y), fw, fh};
}

Vec2 pivotOf(const GameObject& o) {
    if (auto* rt = o.GetComponent<RectTransform>()) return rt->pivot;
    return {0.5f, 0.5f};
}

void Image::emit(UiDrawList& out, const UiRect& rect, Vec2 unit, float alpha) {
    Color c = drawColor(alpha);
    if (c.a <= 0 || rect.w <= 0 || rect.h <= 0) return;  // invisible blockers draw nothing
    UiDrawCmd& d = out.add();
    d.kind = UiDrawCmd::Kind::Image;
    d.rect = rect;
    Texture* t = sprite.get();
    if (t && preserveAspect) d.rect = fitAspect(rect, float(t->width), float(t->height), pivotOf(gameObject()));
    d.color = c;
    d.texture = t;
    d.rounding = cornerRadius * unit.y;
    d.fill = fillMethod;
    d.fillAmount = fillMethod == FillKind::None ? 1.0f : fillAmount();
    // Origin 1 means the far end only for bars; Radial360 reads it as a start side, passed on
    // below.
    d.fillFromEnd = fillOrigin == 1 && (fillMethod == FillKind::Horizontal || fillMethod == FillKind::Vertical);
    d.fillOrigin = uint8_t(fillOrigin & 3);
    d.fillClockwise = fillClockwise;
}

}  // namespace rt
