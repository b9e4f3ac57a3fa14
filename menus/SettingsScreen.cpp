#include "menus/SettingsScreen.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/files/settings.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace rt {

namespace {

GameSettings& cur() { return GameSettings::current(); }

template <class F> void change(F&& f) {
    f(cur());
    GameSettings::commit();
}

// "Jump  Space / A" lines for the buttons a player uses, as bound now; the action in the
// language shown (input.<name>), a binding the tables do not know by its own name.
std::string bindingLines() {
    std::string out;
    for (const ButtonBinding& b : Input::bindings().buttons) {
        const std::string id = "input." + b.name;
        out += (Strings::has(id) ? Strings::get(id) : b.name) + "  ";
        for (size_t i = 0; i < b.keys.size(); ++i) out += (i ? " " : "") + std::string(keyName(b.keys[i]));
        if (!b.gamepad.empty()) out += " / " + std::string(gamepadButtonName(b.gamepad[0]));
        out += "\n";
    }
    return out;
}

}  // namespace

void SettingsScreen::OnEnable() {
    if (GameObject* b = privacyButton.get()) b->SetActive(privacyView.get() != nullptr);
    refresh();
}

void SettingsScreen::refresh() {
    const GameSettings& s = cur();
    if (Slider* w = master.get()) w->setValueWithoutNotify(s.masterVolume);
    if (Slider* w = music.get()) w->setValueWithoutNotify(s.musicVolume);
    if (Slider* w = effects.get()) w->setValueWithoutNotify(s.effectsVolume);
    if (Slider* w = renderScale.get()) w->setValueWithoutNotify(s.renderScale > 0 ? s.renderScale : 1.0f);
    if (Slider* w = mouse.get()) w->setValueWithoutNotify(s.mouseSensitivity);
    if (Toggle* t = fullscreen.get()) t->setIsOnWithoutNotify(s.fullscreen);
    // What applies, not the wish: a software GL has no swap to wait on, so no vertical sync.
    const GameSettings::Effect& fx = GameSettings::effect;
    if (Toggle* t = vsync.get()) {
        t->setIsOnWithoutNotify(fx.vsyncAvailable && fx.vsyncOn);
        t->interactable = fx.vsyncAvailable;
    }
    if (Text* t = vsyncLabel.get()) t->setKey(fx.vsyncAvailable ? "settings.vsync" : "settings.vsync.na");
    // One monitor (or none, headless): its name, nothing to switch to.
    if (Button* b = display.get()) b->interactable = fx.displays.size() > 1;
    if (Text* t = displayLabel.get()) {
        const int d = fx.displays.empty() ? 0 : std::clamp(fx.display, 0, int(fx.displays.size()) - 1);
        t->setRaw(std::to_string(d + 1) + (fx.displays.empty() ? std::string() : " · " + fx.displays[size_t(d)]));
    }
    if (Toggle* t = invertY.get()) t->setIsOnWithoutNotify(s.invertY);
    if (Text* t = msaaLabel.get()) {
        if (s.msaa > 0) t->setKey("settings.msaa.samples", {{"{n}", std::to_string(s.msaa)}});
        else t->setKey(s.msaa == 0 ? "settings.msaa.off" : "settings.msaa.auto");
    }
    if (Text* t = bindingsText.get()) t->text = bindingLines();
}

void SettingsScreen::SetMaster(float v) { change([v](GameSettings& s) { s.masterVolume = v; }); }
void SettingsScreen::SetMusic(float v) { change([v](GameSettings& s) { s.musicVolume = v; }); }
void SettingsScreen::SetEffects(float v) { change([v](GameSettings& s) { s.effectsVolume = v; }); }
void SettingsScreen::SetRenderScale(float v) { change([v](GameSettings& s) { s.renderScale = v; }); }
void SettingsScreen::SetMouse(float v) { change([v](GameSettings& s) { s.mouseSensitivity = v; }); }
void SettingsScreen::SetFullscreen(bool on) { change([on](GameSettings& s) { s.fullscreen = on; }); }
void SettingsScreen::SetVsync(bool on) {
    change([on](GameSettings& s) { s.vsync = on ? 1 : 0; });
    refresh();  // the switch shows what the display took
}
void SettingsScreen::SetInvert(bool on) { change([on](GameSettings& s) { s.invertY = on; }); }

void SettingsScreen::CycleMsaa() {
    change([](GameSettings& s) { s.msaa = s.msaa <= 0 ? 2 : s.msaa == 2 ? 4 : 0; });
    refresh();
}

void SettingsScreen::CycleDisplay() {
    const int n = int(GameSettings::effect.displays.size());
    if (n < 2) return;
    change([n](GameSettings& s) { s.display = (GameSettings::effect.display + 1) % n; });
    refresh();
}

void SettingsScreen::CycleLanguage() {
    change([](GameSettings& s) { s.language = Strings::language() == "zh" ? "en" : "zh"; });
    Strings::setLanguage(cur().language);  // also where no app applies the settings (tests)
    refresh();                             // the bindings list is built from the tables
}

void SettingsScreen::ShowPrivacy() { setActive(privacyView, true, "privacyView"); }

void SettingsScreen::AskReset() { setActive(resetConfirm, true, "resetConfirm"); }
void SettingsScreen::CancelReset() { setActive(resetConfirm, false, "resetConfirm"); }

void SettingsScreen::ConfirmReset() {
    if (!Prefs::DeleteAll()) {
        Log::warning("settings: progress could not be reset: " + Prefs::lastError());
        return;
    }
    Log::info("settings: progress reset");
    setActive(resetConfirm, false, "resetConfirm");
    // Coins, unlocks and heroes on screen were read from the store: read them again.
    if (Scene* s = SceneManager::GetActiveScene(); s && s->buildIndex >= 0) SceneManager::LoadScene(s->buildIndex);
}

}  // namespace rt
