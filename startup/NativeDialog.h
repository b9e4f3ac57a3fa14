// Two-button dialogs: the record the game fills (NativeDialog) and the dialog itself,
// a modal panel drawn by the UI over everything (NativeDialogPlugin). The first button
// opens the dialog's address when it has one and reports OK; the second reports Cancel.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/describe.h"

namespace rt {

enum class DialogState { OK = 0, YES = 1, Cancel = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };

class NativeDialogPlugin final : public Component {
public:
    using Handler = std::function<void(DialogState)>;
    // The completion event: every subscriber hears every answer, in subscription order.
    static int subscribe(Handler h);  // a token for unsubscribe
    static void unsubscribe(int token);
    static void report(DialogState s);
    static size_t subscribers();

    // Builds the modal in the active scene and returns its object (null without a scene).
    static GameObject* show(const std::string& title, const std::string& message, const std::string& yes,
                            const std::string& no, std::optional<std::string> url);

    std::optional<std::string> urlString;
    // The native side's answer: 0 first button, 2 second; anything else reports nothing.
    void answer(int state);
    void OnFirstButton() { answer(0); }
    void OnSecondButton() { answer(2); }
    static void describe(Describe<NativeDialogPlugin>& d) {
        d.handler<&NativeDialogPlugin::OnFirstButton>("OnFirstButton");
        d.handler<&NativeDialogPlugin::OnSecondButton>("OnSecondButton");
    }

private:
    bool answered_ = false;
};

// The words are text ids of the string tables (an unknown id is shown as written).
struct NativeDialog {
    std::string title, message;
    std::string yesButton = "common.ok";
    std::string noButton = "common.cancel";
    std::optional<std::string> urlString;

    NativeDialog(std::string t, std::string m) : title(std::move(t)), message(std::move(m)) {}
    NativeDialog(std::string t, std::string m, std::string yesButtonText, std::string noButtonText)
        : title(std::move(t)), message(std::move(m)), yesButton(std::move(yesButtonText)), noButton(std::move(noButtonText)) {}
    void SetUrlString(std::string url) { urlString = std::move(url); }
    GameObject* init() const { return NativeDialogPlugin::show(title, message, yesButton, noButton, urlString); }
};

}  // namespace rt
