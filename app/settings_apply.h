// The player's settings put into effect: sound levels, mouse sensitivity and invert, and with a
// window full screen, vertical sync and the 3D picture's scale (anti-aliasing at the next start).
#pragma once

#include "platform/files/settings.h"

namespace rt {
class Window;
class GlRenderer;
}  // namespace rt

namespace rt::app {

// Reads the settings file into GameSettings::current(), choosing the language from the locale
// ($LC_ALL, $LC_MESSAGES, $LANG) on a first start; later changes are written back to it.
void loadPlayerSettings();
// window and renderer may be null (headless).
void applySettings(const GameSettings& s, Window* window, GlRenderer* renderer);

}  // namespace rt::app
