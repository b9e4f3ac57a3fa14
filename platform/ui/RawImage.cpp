#include "platform/ui/RawImage.h"

namespace rt {

void RawImage::emit(UiDrawList& out, const UiRect& rect, Vec2, float alpha) {
    Color c = drawColor(alpha);
    if (c.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
    UiDrawCmd& d = out.add();
    d.kind = UiDrawCmd::Kind::Image;
    d.rect = rect;
    d.color = c;
    d.texture = texture.get();
    // Draw uvs run top-down (rows are stored top row first); uvRect counts v from the bottom.
    d.uv0 = {uvRect.x, 1 - (uvRect.y + uvRect.w)};
    d.uv1 = {uvRect.x + uvRect.z, 1 - uvRect.y};
}

}  // namespace rt
