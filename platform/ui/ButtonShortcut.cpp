// Taps the object's Button when its input button goes down, once per press.
#include "platform/ui/ButtonShortcut.h"

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/Button.h"

namespace rt {

void ButtonShortcut::Update() {
    if (input.empty() || !Input::GetButtonDown(input)) return;
    if (usedFrame_ == Time::frameCount() && usedInput_ == input) return;  // this press already tapped one
    Button* b = gameObject().GetComponent<Button>();
    if (!b || !b->tapError().empty()) return;
    usedFrame_ = Time::frameCount();
    usedInput_ = input;
    b->tap();
}

}  // namespace rt
