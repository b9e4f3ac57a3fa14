// A sprite or a flat colour in a rect. Filled images show part of themselves by their
// fill amount (0..1): the life, stamina and transform bars and round cool-down dials.
// With raycastTarget on, an image stops pointer hits: a panel hides what is below it.
#pragma once

#include "platform/core/assets.h"
#include "platform/core/describe.h"
#include "platform/core/texture.h"
#include "platform/ui/Graphic.h"

namespace rt {

template <> struct EnumNames<FillKind> {
    static constexpr std::array<const char*, 4> names{"None", "Horizontal", "Vertical", "Radial360"};
};

class Image final : public Graphic {
public:
    AssetRef<Texture> sprite;           // empty: a flat colour
    FillKind fillMethod = FillKind::None;
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: the sweep starts at 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;           // Radial360 only
    bool preserveAspect = false;         // the sprite keeps its width:height inside the rect
    float cornerRadius = 0;              // reference pixels

    float fillAmount() const { return clamp01(fillAmount_); }
    void setFillAmount(float v) { fillAmount_ = clamp01(v); }

    void emit(UiDrawList& out, const UiRect& rect, Vec2 unit, float alpha) override;

    static void describe(Describe<Image>& d) {
        describeGraphic(d);
        d.field<&Image::sprite>("sprite");
        d.field<&Image::fillMethod>("fillMethod");
        d.field<&Image::fillAmount_>("fillAmount");
        d.field<&Image::fillOrigin>("fillOrigin");
        d.field<&Image::fillClockwise>("fillClockwise");
        d.field<&Image::preserveAspect>("preserveAspect");
        d.field<&Image::cornerRadius>("cornerRadius");
    }

private:
    float fillAmount_ = 1;
};

// Fits a w:h picture inside rect, placed by pivot (x from the left, y from the bottom).
UiRect fitAspect(const UiRect& rect, float w, float h, Vec2 pivot);
// The pivot of an object's RectTransform, else the middle.
Vec2 pivotOf(const GameObject& o);

}  // namespace rt
