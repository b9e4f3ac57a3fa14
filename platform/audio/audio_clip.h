// Sound clips: interleaved 16-bit PCM at the clip's own rate. The game names them:
// "sfx/punch1", "music/level" ... are made by our synthesiser, "<file>.wav" is read
// from the assets folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct AudioClip {
    std::string name;
    int frequency = 44100;         // frames per second
    int channels = 1;              // 1 mono, 2 stereo (interleaved left, right)
    std::vector<int16_t> samples;  // frames() * channels values
    bool music = false;            // plays on the one music channel (names under "music/")
    // A clip made only when a sound device first plays it (the music loops: a few hundred ms and
    // about 20 MB while being made, so neither on a scene load nor where nothing plays it). Until
    // then samples is empty and its length is lazyFrames; make fills a clip of the same name.
    void (*make)(AudioClip& out) = nullptr;
    size_t lazyFrames = 0;

    bool made() const { return !make || !samples.empty(); }
    size_t frames() const { return !made() ? lazyFrames : channels > 0 ? samples.size() / size_t(channels) : 0; }
    float length() const { return frequency > 0 ? float(frames()) / float(frequency) : 0.0f; }  // seconds
};

// The Assets loader for AudioClip: a name ending in ".wav" is a file in the assets
// folder (Files::assetsDir()), any other name a synthesised clip. Null with err set for an unknown name
// or an unreadable file.
std::shared_ptr<AudioClip> loadAudioClip(const std::string& name, std::string& err);

// Starts making these synthesised clips on a worker thread, so that their first load
// (a music loop takes a few hundred ms) does not stall a scene load; a load of one
// still in the making waits for it. Names the synthesiser does not know are ignored.
void prewarmAudioClips(const std::vector<std::string>& names);

}  // namespace rt
