// Keeps a widget at a width:height ratio (pictures downloaded or read at run time):
// one side follows the other, or the whole rect fits inside / covers its parent.
#pragma once

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/ui/draw_list.h"

namespace rt {

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
template <> struct EnumNames<AspectMode> {
    static constexpr std::array<const char*, 5> names{"None", "WidthControlsHeight", "HeightControlsWidth",
                                                      "FitInParent", "EnvelopeParent"};
};

class AspectRatioFitter final : public Component {
public:
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;  // width / height, > 0

    // Adjusts `rect` (window pixels) given the parent's rect and this object's pivot.
    void apply(const UiRect& parent, UiRect& rect, Vec2 pivot) const;

    static void describe(Describe<AspectRatioFitter>& d) {
        d.field<&AspectRatioFitter::aspectMode>("aspectMode");
        d.field<&AspectRatioFitter::aspectRatio>("aspectRatio");
    }
};

}  // namespace rt
