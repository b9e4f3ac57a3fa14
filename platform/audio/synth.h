// The game's own sound design: every "sfx/..." and "music/..." clip is computed from
// oscillators, noise, envelopes and filters at load time, the same samples every run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rt::synth {

constexpr int kRate = 44100;  // frames per second of every synthesised clip

struct ClipInfo {
    const char* name;
    bool loop;  // made to repeat without a seam (music, fire)
};
// Every clip the synthesiser can make, in a stable order.
const std::vector<ClipInfo>& clips();
bool exists(std::string_view name);

// Fills clip (name, rate, channels, samples); false when no such sound exists.
bool synthesize(std::string_view name, AudioClip& clip);

// Frames of a music loop (stereo), known without making it; 0 for any other name.
size_t musicFrames(std::string_view name);

}  // namespace rt::synth
