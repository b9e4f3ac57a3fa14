// The game's sounds: every "sfx/..." effect and "music/..." song, added to the synthesiser
// (platform/audio/synth.h), which makes or streams them by name when a scene plays one.
#pragma once

namespace rt {

// Both halves below; once, before any scene loads a clip.
void registerGameSounds();
void registerGameEffects();  // GameEffects.cpp
void registerGameMusic();    // GameMusic.cpp

}  // namespace rt
