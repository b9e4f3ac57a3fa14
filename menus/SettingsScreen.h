// The settings screen, from the main menu and the pause card: sound levels, full screen,
// vertical sync as it really applies, the monitor, the 3D picture's scale and anti-aliasing, the mouse, the language, the key
// and pad bindings in use, and resetting progress behind a confirmation. Every change takes
// effect at once and is kept in the settings file.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/input/key.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rt {

class SettingsScreen final : public Component {
public:
    ObjectRef<Slider> master, music, effects;  // 0..1
    ObjectRef<Slider> renderScale;             // 0.25..1
    ObjectRef<Slider> mouse;                   // 0.2..3
    ObjectRef<Toggle> fullscreen, vsync, invertY;
    ObjectRef<Text> msaaLabel, bindingsText;
    ObjectRef<GameObject> resetConfirm;        // "erase all progress?"
    // Vertical sync's caption (says when it cannot apply), the monitor button and its label.
    ObjectRef<Text> vsyncLabel, displayLabel;
    ObjectRef<Button> display;
    // The scene's privacy notice, drawn over this screen, and the button that shows it (hidden
    // where the scene has none: play screens leave it to the main menu).
    ObjectRef<GameObject> privacyView, privacyButton;
    // Rebinding: the action button (its label shows what is bound), the change button's label
    // and the screen's close button (its Escape shortcut rests while a key is awaited).
    ObjectRef<Text> rebindAction, rebindLabel;
    ObjectRef<GameObject> closeButton;

    void SetMaster(float v);
    void SetMusic(float v);
    void SetEffects(float v);
    void SetRenderScale(float v);
    void SetMouse(float v);
    void SetFullscreen(bool on);
    void SetVsync(bool on);
    void SetInvert(bool on);
    void CycleMsaa();      // off, 2x, 4x
    void CycleDisplay();   // the next monitor, where there is more than one
    void ShowPrivacy();    // the privacy notice again
    void NextAction();     // the next play action to rebind
    void Rebind();         // the next key or pad button pressed is bound to it; Escape cancels
    // Binds a key or a pad button to the chosen action. One another play action uses
    // instead takes this action's old one (a swap), so nothing is left unbound; written to the
    // bindings file where the game keeps settings.
    void bindKey(Key k);
    void bindPad(GamepadButton b);
    bool awaiting() const { return awaiting_; }
    static const std::vector<std::string>& rebindable();  // Jump, Fly, Punch1 ... Pause

    void Update() override;
    void CycleLanguage();  // Chinese, English: every label follows at once
    void AskReset();
    void ConfirmReset();   // every progress key erased; the menu starts again from its scene
    void CancelReset();

    void OnEnable() override;

    static void describe(Describe<SettingsScreen>& d) {
        d.field<&SettingsScreen::master>("master");
        d.field<&SettingsScreen::music>("music");
        d.field<&SettingsScreen::effects>("effects");
        d.field<&SettingsScreen::renderScale>("renderScale");
        d.field<&SettingsScreen::mouse>("mouse");
        d.field<&SettingsScreen::fullscreen>("fullscreen");
        d.field<&SettingsScreen::vsync>("vsync");
        d.field<&SettingsScreen::invertY>("invertY");
        d.field<&SettingsScreen::msaaLabel>("msaaLabel");
        d.field<&SettingsScreen::bindingsText>("bindingsText");
        d.field<&SettingsScreen::resetConfirm>("resetConfirm");
        d.field<&SettingsScreen::vsyncLabel>("vsyncLabel");
        d.field<&SettingsScreen::displayLabel>("displayLabel");
        d.field<&SettingsScreen::display>("display");
        d.field<&SettingsScreen::privacyView>("privacyView");
        d.field<&SettingsScreen::privacyButton>("privacyButton");
        d.field<&SettingsScreen::rebindAction>("rebindAction");
        d.field<&SettingsScreen::rebindLabel>("rebindLabel");
        d.field<&SettingsScreen::closeButton>("closeButton");
        d.handler<&SettingsScreen::SetMaster>("SetMaster");
        d.handler<&SettingsScreen::SetMusic>("SetMusic");
        d.handler<&SettingsScreen::SetEffects>("SetEffects");
        d.handler<&SettingsScreen::SetRenderScale>("SetRenderScale");
        d.handler<&SettingsScreen::SetMouse>("SetMouse");
        d.handler<&SettingsScreen::SetFullscreen>("SetFullscreen");
        d.handler<&SettingsScreen::SetVsync>("SetVsync");
        d.handler<&SettingsScreen::SetInvert>("SetInvert");
        d.handler<&SettingsScreen::CycleMsaa>("CycleMsaa");
        d.handler<&SettingsScreen::CycleDisplay>("CycleDisplay");
        d.handler<&SettingsScreen::ShowPrivacy>("ShowPrivacy");
        d.handler<&SettingsScreen::NextAction>("NextAction");
        d.handler<&SettingsScreen::Rebind>("Rebind");
        d.handler<&SettingsScreen::CycleLanguage>("CycleLanguage");
        d.handler<&SettingsScreen::AskReset>("AskReset");
        d.handler<&SettingsScreen::ConfirmReset>("ConfirmReset");
        d.handler<&SettingsScreen::CancelReset>("CancelReset");
    }

private:
    void refresh();
    void endAwait();
    template <class F> void rebind(F&& edit);
    size_t action_ = 0;
    bool awaiting_ = false;
    uint64_t awaitFrom_ = 0;  // the frame of the press that asked: its own key is not taken
};

}  // namespace rt
