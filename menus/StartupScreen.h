// The start-up screen (build index 0): a title card with a loading bar that opens the main
// menu after its wait. The wait runs once per run of the app; entered again (the main-menu
// button of a mission leads here), it skips it and opens the main menu 1 s after it starts.
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rt {

class StartupScreen final : public Component {
public:
    // Set by the first start of this run; class-wide so that it outlives the scene.
    static inline bool bootstrapped = false;

    float waitSeconds = 3;     // first start: seconds of scaled time before the main menu
    float reentryWait = 1;     // later starts, seconds
    int nextScene = 4;         // build index of the main menu
    ObjectRef<Image> bar;      // filled 0..1 over the wait
    ObjectRef<Text> percent;   // "<n>%"

    float wait() const { return wait_; }  // the wait this start uses, seconds
    void LoadMainMenu();

    void Start() override;
    void Update() override;

    static void describe(Describe<StartupScreen>& d) {
        d.field<&StartupScreen::waitSeconds>("waitSeconds");
        d.field<&StartupScreen::reentryWait>("reentryWait");
        d.field<&StartupScreen::nextScene>("nextScene");
        d.field<&StartupScreen::bar>("bar");
        d.field<&StartupScreen::percent>("percent");
        d.handler<&StartupScreen::LoadMainMenu>("LoadMainMenu");
        d.staticField<&StartupScreen::bootstrapped>("bootstrapped");
    }

private:
    float wait_ = 0;
    float elapsed_ = 0;  // seconds of scaled time since Start
};

}  // namespace rt
