// Pointer routing: hover, press, drag and click per pointer (the mouse and each touch),
// so a finger on the joystick and another on a punch button work at once.
#include <array>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/PointerTarget.h"

namespace rt {

namespace {

struct PointerState {
    bool down = false;
    ObjectRef<Component> hover;  // handler under the pointer
    ObjectRef<Component> press;  // handler the press went to; drags and the release go there
};

std::array<PointerState, Canvas::kMaxPointers> gPointers;
constexpr int kClickPointer = Canvas::kMaxPointers - 1;  // synthetic pointer of click()

PointerTarget* asTarget(Component* c) {
    return c && c->isActiveAndEnabled() ? dynamic_cast<PointerTarget*>(c) : nullptr;
}

// The first enabled pointer handler at or above the top-most hit; nothing outside the
// top-most open modal panel (and what is drawn over it).
Component* handlerAt(float x, float y) {
    Graphic* g = Canvas::raycast(x, y);
    if (!g) return nullptr;
    for (const GameObject* o = &g->gameObject(); o; o = o->transform().parent())
        for (auto& c : o->components())
            if (asTarget(c.get())) return UiNavigation::inScope(*o) ? c.get() : nullptr;
    return nullptr;
}

// The mouse is pointer 0 (and the synthetic click pointer); touches are the rest.
void noteDevice(int pointer) {
    bool touch = pointer > 0 && pointer < Canvas::kMaxPointers - 1;
    UiNavigation::noteDevice(touch ? InputDevice::Touch : InputDevice::Mouse);
}

PointerState* stateOf(int pointer) {
    if (pointer < 0 || pointer >= Canvas::kMaxPointers) {
        Log::warning("ui: pointer id " + std::to_string(pointer) + " out of range, ignored");
        return nullptr;
    }
    return &gPointers[size_t(pointer)];
}

void setHover(PointerState& st, const PointerEvent& e, Component* now) {
    Component* prev = st.hover.get();
    if (prev == now) return;
    st.hover = now;
    if (PointerTarget* t = asTarget(prev)) t->onPointerExit(e);
    if (PointerTarget* t = asTarget(now)) t->onPointerEnter(e);
}

bool release(int pointer, float x, float y) {
    PointerState* st = stateOf(pointer);
    if (!st || !st->down) return false;
    PointerEvent e{pointer, x, y};
    st->down = false;
    Component* pressed = st->press.get();
    st->press.reset();
    Component* now = handlerAt(x, y);
    bool clicked = false;
    if (PointerTarget* t = asTarget(pressed)) {
        t->onPointerUp(e);
        if (now == pressed && asTarget(pressed)) clicked = t->onPointerClick(e);
    }
    // A lifted finger hovers nothing; the mouse keeps hovering what is under it.
    setHover(*st, e, pointer == 0 ? handlerAt(x, y) : nullptr);
    return clicked;
}

}  // namespace

Component* Canvas::pointerTargetAt(float x, float y) { return handlerAt(x, y); }

void Canvas::pointerMove(int pointer, float x, float y) {
    PointerState* st = stateOf(pointer);
    if (!st) return;
    noteDevice(pointer);
    PointerEvent e{pointer, x, y};
    setHover(*st, e, handlerAt(x, y));
    if (st->down)
        if (PointerTarget* t = asTarget(st->press.get())) t->onDrag(e);
}

void Canvas::pointerDown(int pointer, float x, float y) {
    PointerState* st = stateOf(pointer);
    if (!st) return;
    if (st->down) release(pointer, x, y);  // a lost release: end the old press first
    noteDevice(pointer);
    PointerEvent e{pointer, x, y};
    Component* now = handlerAt(x, y);
    setHover(*st, e, now);
    st->down = true;
    st->press = now;
    if (PointerTarget* t = asTarget(now)) t->onPointerDown(e);
}

void Canvas::pointerUp(int pointer, float x, float y) { release(pointer, x, y); }

void Canvas::cancelPointers() {
    for (int i = 0; i < kMaxPointers; ++i) {
        PointerState& st = gPointers[size_t(i)];
        PointerEvent e{i, 0, 0};
        if (st.down)
            if (PointerTarget* t = asTarget(st.press.get())) t->onPointerUp(e);
        setHover(st, e, nullptr);
        st = PointerState{};
    }
}

bool Canvas::click(float x, float y) {
    pointerDown(kClickPointer, x, y);
    return release(kClickPointer, x, y);
}

}  // namespace rt
