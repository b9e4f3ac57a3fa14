// A texture shown as is, with a uv rect: pictures decoded at run time (privacy pages,
// the house interstitial, GIF frames) and render targets.
#pragma once

#include "platform/core/assets.h"
#include "platform/core/describe.h"
#include "platform/core/texture.h"
#include "platform/ui/Graphic.h"

namespace rt {

class RawImage final : public Graphic {
public:
    AssetRef<Texture> texture;  // empty: a flat colour
    Vec4 uvRect{0, 0, 1, 1};    // x, y, w, h in texture space, v up from the bottom row

    void emit(UiDrawList& out, const UiRect& rect, Vec2 unit, float alpha) override;

    static void describe(Describe<RawImage>& d) {
        describeGraphic(d);
        d.field<&RawImage::texture>("texture");
        d.field<&RawImage::uvRect>("uvRect");
    }
};

}  // namespace rt
