// Press and release reports of a held button.
#include "platform/ui/HoldButton.h"

#include "platform/core/time.h"

namespace rt {

void HoldButton::Press() {
    if (!isInteractable()) return;
    if (releaseDue_) {
        // Pressed again before the quick release was reported: the hold simply goes on.
        releaseDue_ = false;
        ++holders_;
        return;
    }
    if (holders_++ == 0) {
        pressFrame_ = Time::frameCount();
        onDown.invoke();
    }
}

void HoldButton::Release() {
    if (holders_ == 0) return;
    if (--holders_ > 0) return;
    if (pressFrame_ == Time::frameCount()) releaseDue_ = true;
    else released();
}

void HoldButton::released() {
    releaseDue_ = false;
    onUp.invoke();
}

void HoldButton::LateUpdate() {
    if (releaseDue_ && holders_ == 0) released();
}

void HoldButton::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    Press();
}

void HoldButton::onPointerUp(const PointerEvent& e) {
    Selectable::onPointerUp(e);
    Release();
}

void HoldButton::OnDisable() {
    Selectable::OnDisable();
    if (holders_ == 0 && !releaseDue_) return;
    holders_ = 0;
    released();
}

}  // namespace rt
