// Joystick dragging and re-centring.
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/Canvas.h"

namespace rt {

static bool isDescendant(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = o.transform().parent(); p; p = p->transform().parent())
        if (p == &ancestor) return true;
    return false;
}

// Start poses are read the first time each part is known (scene fields are set before
// Start; code may set them later), never after a drag has moved them.
void Joystick::captureStart() {
    if (RectTransform* s = stick.get(); s && !stickCaptured_) { stickStart_ = s->anchoredPosition; stickCaptured_ = true; }
    if (RectTransform* b = base.get(); b && !baseCaptured_) { baseStart_ = b->anchoredPosition; baseCaptured_ = true; }
}

void Joystick::Start() {
    captureStart();
    if (!stick.get()) Log::warning("Joystick '" + gameObject().path() + "': no stick set");
}

void Joystick::OnDisable() {
    // Hidden mid-drag (the controls are switched off for a cut-scene): no release will come.
    Joystickintialposition();
}

void Joystick::setAxes(float h, float v) {
    if (h == horizontal_ && v == vertical_) return;
    horizontal_ = h;
    vertical_ = v;
    if (axesChanged) axesChanged(h, v);
}

Vec2 Joystick::stickRest() const {
    RectTransform* s = stick.get();
    RectTransform* b = base.get();
    if (!s || !b || isDescendant(s->gameObject(), b->gameObject())) return stickStart_;
    return stickStart_ + (b->anchoredPosition - baseStart_);  // siblings: follow the base
}

void Joystick::Joystickintialposition() {
    captureStart();
    if (RectTransform* b = base.get()) b->anchoredPosition = baseStart_;
    if (RectTransform* s = stick.get()) s->anchoredPosition = stickStart_;
    pointer_ = -1;
    setAxes(0, 0);
}

void Joystick::onPointerDown(const PointerEvent& e) {
    if (pointer_ >= 0) return;  // one finger drives it
    captureStart();
    pointer_ = e.pointer;
    RectTransform* b = base.get();
    if (floating && b) {
        UiRect r;
        Vec2 unit;
        if (Canvas::rectOf(b->gameObject(), r, &unit) && unit.x > 0 && unit.y > 0) {
            // Move the base's middle under the pointer (window y runs down, anchors up).
            b->anchoredPosition.x += (e.x - (r.x + r.w / 2)) / unit.x;
            b->anchoredPosition.y -= (e.y - (r.y + r.h / 2)) / unit.y;
        }
    }
    onDrag(e);
}

void Joystick::onDrag(const PointerEvent& e) {
    if (e.pointer != pointer_) return;
    RectTransform* s = stick.get();
    const GameObject& centreObj = base.get() ? base.get()->gameObject() : gameObject();
    UiRect r;
    Vec2 unit;
    if (!Canvas::rectOf(centreObj, r, &unit) || unit.x <= 0 || unit.y <= 0 || !(radius > 0)) return;
    // Offset from the base's middle in reference pixels, y up, limited to the radius.
    float dx = (e.x - (r.x + r.w / 2)) / unit.x;
    float dy = -(e.y - (r.y + r.h / 2)) / unit.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len > radius) { dx *= radius / len; dy *= radius / len; }
    if (s) s->anchoredPosition = stickRest() + Vec2{dx, dy};
    float h = dx / radius, v = dy / radius;
    if (std::fabs(h) < deadZone) h = 0;
    if (std::fabs(v) < deadZone) v = 0;
    setAxes(h, v);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (e.pointer != pointer_) return;
    Joystickintialposition();
}

}  // namespace rt
