// Reads RIFF/WAVE files into clips: integer PCM of 8, 16, 24 or 32 bits and 32/64-bit
// float, mono or stereo, at the file's own rate (the device converts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"

namespace rt {

constexpr size_t kMaxWavBytes = 64u << 20;  // larger files are refused, not read

// Fills clip (frequency, channels, samples); false with err set on a malformed file.
bool decodeWav(const uint8_t* data, size_t size, AudioClip& clip, std::string& err);

}  // namespace rt
