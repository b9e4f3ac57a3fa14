#include "menus/SettingsScreen.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/files/settings.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ButtonShortcut.h"

namespace rt {

namespace {

GameSettings& cur() { return GameSettings::current(); }

template <class F> void change(F&& f) {
    f(cur());
    GameSettings::commit();
}

// "Jump  Space / A" for a button as bound now; the action in the language shown (input.<name>),
// a binding the tables do not know by its own name.
std::string bindingLine(const ButtonBinding& b) {
    const std::string id = "input." + b.name;
    std::string out = (Strings::has(id) ? Strings::get(id) : b.name) + "  ";
    for (size_t i = 0; i < b.keys.size(); ++i) out += (i ? " " : "") + std::string(keyName(b.keys[i]));
    if (!b.gamepad.empty()) out += " / " + std::string(gamepadButtonName(b.gamepad[0]));
    return out;
}

std::string bindingLines() {
    std::string out;
    for (const ButtonBinding& b : Input::bindings().buttons) out += bindingLine(b) + "\n";
    return out;
}

// Where the game keeps settings it keeps the bindings file too; a driven run plays on the defaults.
bool keepsSettings() { return !GameSettings::savePath.empty(); }

// The bindings as the file holds them (the mouse not yet scaled by the settings).
InputBindings baseBindings() {
    return keepsSettings() ? InputBindings::loadSettings(InputBindings::userSettingsPath()) : InputBindings::defaults();
}

// Drops later copies of a value (a swap may give a list the same key twice).
template <class T> void keepFirsts(std::vector<T>& v) {
    for (size_t i = 0; i < v.size(); ++i) v.erase(std::remove(v.begin() + long(i) + 1, v.end(), v[i]), v.end());
}

// Puts `v` first in `mine`; another play action holding it takes mine's old first instead (or,
// when mine had none, just loses it).
template <class T> void swapIn(std::vector<T>& mine, const std::vector<std::vector<T>*>& others, T v) {
    const bool hadOld = !mine.empty();
    const T old = hadOld ? mine.front() : v;
    for (std::vector<T>* o : others) {
        if (hadOld) std::replace(o->begin(), o->end(), v, old);
        else o->erase(std::remove(o->begin(), o->end(), v), o->end());
        keepFirsts(*o);
    }
    if (hadOld) mine.front() = v;
    else mine.push_back(v);
    keepFirsts(mine);
}

}  // namespace

void SettingsScreen::OnEnable() {
    endAwait();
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
    if (Text* t = rebindAction.get())
        if (const ButtonBinding* b = Input::bindings().button(rebindable()[action_])) t->setRaw(bindingLine(*b));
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

const std::vector<std::string>& SettingsScreen::rebindable() {
    static const std::vector<std::string> names{"Jump", "Fly", "Punch1", "Punch2", "Punch3", "Kick1", "Kick2", "Kick3", "Transform", "Spray", "Pause"};
    return names;
}

void SettingsScreen::NextAction() {
    endAwait();
    action_ = (action_ + 1) % rebindable().size();
    refresh();
}

void SettingsScreen::Rebind() {
    awaiting_ = true;
    awaitFrom_ = Time::frameCount();
    // Escape cancels here, not the screen.
    if (GameObject* c = closeButton.get())
        if (auto* sc = c->GetComponent<ButtonShortcut>()) sc->setEnabled(false);
    if (Text* t = rebindLabel.get()) t->setKey("settings.rebind.wait");
}

void SettingsScreen::endAwait() {
    if (!awaiting_) return;
    awaiting_ = false;
    if (GameObject* c = closeButton.get())
        if (auto* sc = c->GetComponent<ButtonShortcut>()) sc->setEnabled(true);
    if (Text* t = rebindLabel.get()) t->setKey("settings.rebind");
}

void SettingsScreen::Update() {
    if (!awaiting_ || Time::frameCount() == awaitFrom_) return;
    if (Input::GetKeyDown(Key::Escape)) { endAwait(); return; }
    for (size_t k = 0; k < size_t(Key::Count); ++k)
        if (Input::GetKeyDown(Key(k))) { bindKey(Key(k)); return; }
    for (size_t b = 0; b < size_t(GamepadButton::Count); ++b)
        if (Input::gamepadButtonDown(GamepadButton(b))) { bindPad(GamepadButton(b)); return; }
}

template <class F> void SettingsScreen::rebind(F&& edit) {
    InputBindings b = baseBindings();
    ButtonBinding* mine = nullptr;
    std::vector<ButtonBinding*> others;
    for (ButtonBinding& x : b.buttons) {
        if (x.name == rebindable()[action_]) mine = &x;
        else if (std::find(rebindable().begin(), rebindable().end(), x.name) != rebindable().end()) others.push_back(&x);
    }
    if (!mine) {
        Log::warning("settings: no binding named " + rebindable()[action_]);
        endAwait();
        return;
    }
    edit(*mine, others);
    Input::setBindings(b);
    if (keepsSettings() && !InputBindings::saveSettings(InputBindings::userSettingsPath(), b))
        Log::warning("settings: the bindings file could not be written; the change holds for this run");
    Log::info("settings: " + bindingLine(*mine));
    endAwait();
    GameSettings::commit();  // the mouse scaling goes back on over the new bindings
    refresh();
}

void SettingsScreen::bindKey(Key k) {
    rebind([k](ButtonBinding& mine, std::vector<ButtonBinding*>& others) {
        std::vector<std::vector<Key>*> keys;
        for (ButtonBinding* o : others) keys.push_back(&o->keys);
        swapIn(mine.keys, keys, k);
    });
}

void SettingsScreen::bindPad(GamepadButton p) {
    rebind([p](ButtonBinding& mine, std::vector<ButtonBinding*>& others) {
        std::vector<std::vector<GamepadButton>*> pads;
        for (ButtonBinding* o : others) pads.push_back(&o->gamepad);
        swapIn(mine.gamepad, pads, p);
    });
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
