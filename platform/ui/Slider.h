// A bar with a value between minValue and maxValue (loading bars, settings): the fill
// child spans the value, the handle sits at it, dragging sets it, changes raise onValueChanged.
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/event_args.h"
#include "platform/ui/Selectable.h"

namespace rt {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <> struct EnumNames<SliderDirection> {
    static constexpr std::array<const char*, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider final : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // values round to integers
    SliderDirection direction = SliderDirection::LeftToRight;
    ObjectRef<RectTransform> fillRect;    // anchors set to span min..value
    ObjectRef<RectTransform> handleRect;  // anchors set at value; its parent is the drag area
    FloatEvent onValueChanged;            // a float handler bound without "arg" gets the value

    float value() const { return clampValue(value_); }
    float normalizedValue() const;  // 0..1 between minValue and maxValue
    // Clamps (and rounds for wholeNumbers); raises onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setNormalizedValue(float n) { setValue(lerp(minValue, maxValue, clamp01(n))); }
    float clampValue(float v) const;

    // Places the fill and handle children for the current value.
    void updateVisuals();
    void refreshLook() override;

    void Awake() override;
    void OnEnable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    static void describe(Describe<Slider>& d) {
        describeSelectable(d);
        d.field<&Slider::minValue>("minValue");
        d.field<&Slider::maxValue>("maxValue");
        d.field<&Slider::wholeNumbers>("wholeNumbers");
        d.field<&Slider::value_>("value");
        d.field<&Slider::direction>("direction");
        d.field<&Slider::fillRect>("fillRect");
        d.field<&Slider::handleRect>("handleRect");
        d.field<&Slider::onValueChanged>("onValueChanged");
    }

private:
    void setFromPointer(const PointerEvent& e);
    float value_ = 0;
};

}  // namespace rt
