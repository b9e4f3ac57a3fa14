#include "app/settings_apply.h"

#include <SDL.h>


#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/ui/Strings.h"

namespace rt::app {

namespace {
constexpr float kSoftwareRenderScale = 0.7f;  // what a software rasteriser keeps up with
}

void loadPlayerSettings() {
    GameSettings::savePath = GameSettings::userPath();
    GameSettings& s = GameSettings::current();
    s = GameSettings::load(GameSettings::savePath);
    if (s.language.empty()) {
        s.language = GameSettings::languageFromLocale(GameSettings::messagesLocale());
        s.save(GameSettings::savePath);
    }
}

void applySettings(const GameSettings& s, Window* window, GlRenderer* renderer) {
    Strings::setLanguage(s.language);  // every label follows at once
    Audio::setMasterVolume(s.masterVolume);
    Audio::setGroupVolumes(s.musicVolume, s.effectsVolume);

    // The mouse axes as bound, scaled and flipped; the bindings file itself is left as written.
    // Bindings replaced since the last call (the file read again) become the new base.
    static InputBindings base, applied;
    if (!(Input::bindings() == applied)) base = Input::bindings();
    InputBindings b = base;
    for (AxisBinding& a : b.axes) {
        if (a.name != "Mouse X" && a.name != "Mouse Y") continue;
        a.mouseScale *= s.mouseSensitivity;
        if (a.name == "Mouse Y" && s.invertY) a.invert = !a.invert;
    }
    Input::setBindings(b);
    applied = b;

    if (!window || !renderer) return;
    const bool software = window->softwarePresent();
    // Only a change on the screen switches: F11 in between is the player's own choice.
    static int appliedFullscreen = -1;
    if (int(s.fullscreen) != appliedFullscreen) {
        if (appliedFullscreen >= 0 || window->fullscreen() != s.fullscreen) window->setFullscreen(s.fullscreen);
        appliedFullscreen = int(s.fullscreen);
    }
    // A software GL finishing frames on the CPU never waits on a swap: vertical sync does
    // nothing there, and the screen says so instead of showing a switch that is "on".
    GameSettings::Effect& fx = GameSettings::effect;
    fx.vsyncAvailable = !software;
    if (software) {
        fx.vsyncOn = false;
    } else {
        const bool vsync = s.vsync < 0 || s.vsync == 1;
        if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) Log::info(std::string("settings: vertical sync refused: ") + SDL_GetError());
        fx.vsyncOn = SDL_GL_GetSwapInterval() != 0;
    }
    static int appliedDisplay = -1;
    if (s.display != appliedDisplay) {
        if (appliedDisplay >= 0) window->moveToDisplay(s.display);
        appliedDisplay = s.display;
    }
    fx.displays = Window::displays();
    fx.display = window->display();
    renderer->setRenderScale(s.renderScale > 0 ? s.renderScale : software ? kSoftwareRenderScale : 1.0f);
}

}  // namespace rt::app
