// Small steps every menu screen shares: the button click sound, progress values kept
// inside their bounds and the unlock of list entries.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rt::menus {

// Plays `clip` once on the audio source of c's object; skipped (logged) without one.
void playSound(Component& c, const AssetRef<AudioClip>& clip);

// Reads an int key (absent: 0), replaces a value below lo by lo and above hi by hi, and
// writes a replacement back. Returns the value kept.
int32_t clampStored(std::string_view key, int32_t lo, int32_t hi);

// The first `open` entries of a selection list get a usable button and lose their lock
// overlay (the entry's first child). Runs every frame; allocates nothing.
void unlockFirst(const std::vector<ObjectRef<GameObject>>& entries, int open);

// Loads the build index `offset` away from the active scene's (back and next buttons).
void loadRelative(int offset, const char* who);

}  // namespace rt::menus
