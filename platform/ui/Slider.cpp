// Slider value, visuals and dragging.
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/event_args.h"

namespace rt {

// The bounds may come in either order, and NaN becomes the lower one, since clamping alone need
// not remove it.
float Slider::clampValue(float v) const {
    float lo = minValue < maxValue ? minValue : maxValue;
    float hi = minValue < maxValue ? maxValue : minValue;
    if (std::isnan(v)) v = lo;
    v = clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Swapped bounds still work: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25. Equal bounds
// return 0 instead of dividing by zero.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

// Compares after clamping and rounding, so with wholeNumbers a move from 1 to 1.4 raises nothing.
// The value is stored before the event, so a handler that reads it sees the new one, and one that
// sets the same value again returns early instead of looping.
void Slider::setValue(float v) {
    float nv = clampValue(v);
    if (nv == value()) { value_ = nv; return; }
    value_ = nv;
    updateVisuals();
    invokeWithValue(onValueChanged, nv);
}

// Changes anchors on the slider's axis only; the other axis keeps its scene layout. At n = 0.3 a
// reversed slider fills 0.7..1 and puts the handle at 0.7.
void Slider::updateVisuals() {
    float n = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = horizontal ? 0 : 1;
    auto set = [](Vec2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; };
    if (RectTransform* f = fillRect.get()) {
        set(f->anchorMin, axis, reversed ? 1 - n : 0);
        set(f->anchorMax, axis, reversed ? 1 : n);
    }
    if (RectTransform* h = handleRect.get()) {
        set(h->anchorMin, axis, reversed ? 1 - n : n);
        set(h->anchorMax, axis, reversed ? 1 - n : n);
    }
}

void Slider::refreshLook() {
    Selectable::refreshLook();
    updateVisuals();  // the value may have been set in the scene or by the driver
}

void Slider::Awake() {
    Selectable::Awake();
    value_ = clampValue(value_);
}

void Slider::OnEnable() { updateVisuals(); }

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    setFromPointer(e);
}

void Slider::onDrag(const PointerEvent& e) { setFromPointer(e); }

// Runs for the press and each drag move, so a lock set mid-drag stops further changes.
void Slider::setFromPointer(const PointerEvent& e) {
    if (!isInteractable()) return;
    // The drag area is the handle's parent (else the fill's parent, else the slider itself).
    const GameObject* area = &gameObject();
    // The handle moves with the value, so its parent gives a steadier area to measure against.
    if (RectTransform* h = handleRect.get()) { if (auto* p = h->transform().parent()) area = p; }
    else if (RectTransform* f = fillRect.get()) { if (auto* p = f->transform().parent()) area = p; }
    UiRect r;
    if (!Canvas::rectOf(*area, r)) return;
    float n;
    switch (direction) {
    case SliderDirection::LeftToRight: n = r.w > 0 ? (e.x - r.x) / r.w : 0; break;
    case SliderDirection::RightToLeft: n = r.w > 0 ? (r.x + r.w - e.x) / r.w : 0; break;
    // Window y runs down, so this measures up from the lower edge: y 100, height 200 and a pointer
    // at 250 give 50 / 200 = 0.25.
    case SliderDirection::BottomToTop: n = r.h > 0 ? (r.y + r.h - e.y) / r.h : 0; break;
    default: n = r.h > 0 ? (e.y - r.y) / r.h : 0; break;
    }
    // A pointer dragged past either end gives n outside 0..1, which this call clamps.
    setNormalizedValue(n);
}

}  // namespace rt
