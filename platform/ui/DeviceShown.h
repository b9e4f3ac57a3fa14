// Widgets that follow the device the player used last. TouchControls shows the on-screen
// joystick and buttons only after a touch and hides them again after keys or a pad (through
// the CanvasGroup on its object: unseen and letting pointers through, still tappable by code).
// InputPrompt sets its label's words for the keyboard, the pad or a touch screen.
#pragma once

#include <string>
#include <utility>

#include "platform/core/describe.h"

namespace rt {

class TouchControls final : public Component {
public:
    void LateUpdate() override;
    static void describe(Describe<TouchControls>&) {}

private:
    int shown_ = -1;  // what the group was last set to
};

class InputPrompt final : public Component {
public:
    std::string keyboard, gamepad, touch;  // text ids per device; empty touch: the label is blank

    void LateUpdate() override;
    // Other words for the keyboard and the pad (a place offering fewer actions), shown at once.
    void setWords(std::string keyboardId, std::string gamepadId) {
        keyboard = std::move(keyboardId);
        gamepad = std::move(gamepadId);
        shown_ = -1;
    }
    static void describe(Describe<InputPrompt>& d) {
        d.field<&InputPrompt::keyboard>("keyboard");
        d.field<&InputPrompt::gamepad>("gamepad");
        d.field<&InputPrompt::touch>("touch");
    }

private:
    int shown_ = -1;
};

}  // namespace rt
