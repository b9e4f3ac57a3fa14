// Sound clips: interleaved 16-bit PCM at the clip's own rate, or a stream for a song. The game
// names them: "sfx/punch1", "music/level" ... are made by our synthesiser (synth.h),
// "<file>.wav" is read from the assets folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// A clip synthesised as it plays (a song): stereo at 44.1 kHz, looping, from its start.
class ClipStream {
public:
    virtual ~ClipStream() = default;
    // The next `frames` frames, interleaved left, right, full scale +-1. Allocates nothing.
    virtual void render(float* out, size_t frames) = 0;
};

struct AudioClip {
    std::string name;
    int frequency = 44100;         // frames per second
    int channels = 1;              // 1 mono, 2 stereo (interleaved left, right)
    std::vector<int16_t> samples;  // frames() * channels values
    bool music = false;            // plays on the one music channel (names under "music/")
    // A synthesised effect is made only where a sound device needs it (headless makes none),
    // on the device's worker. Until then samples is empty and its length is lazyFrames; make
    // fills a clip of the same name.
    void (*make)(AudioClip& out) = nullptr;
    // A song is never made whole: each voice playing it opens a stream (lazyFrames: one loop).
    std::unique_ptr<ClipStream> (*openStream)(const AudioClip& clip) = nullptr;
    size_t lazyFrames = 0;

    bool streamed() const { return openStream != nullptr; }
    bool made() const { return !make || !samples.empty(); }
    size_t frames() const { return streamed() || !made() ? lazyFrames : channels > 0 ? samples.size() / size_t(channels) : 0; }
    float length() const { return frequency > 0 ? float(frames()) / float(frequency) : 0.0f; }  // seconds
};

// The Assets loader for AudioClip: a name ending in ".wav" is a file in the assets
// folder (Files::assetsDir()), any other name a synthesised clip. Null with err set for an unknown name
// or an unreadable file.
std::shared_ptr<AudioClip> loadAudioClip(const std::string& name, std::string& err);

// Called with each synthesised effect loaded while it is set (by an open sound device, to make
// it on its worker before it is first played). Main thread only; null: nothing is made at load.
void setClipPreparer(void (*prepare)(void* user, const std::shared_ptr<AudioClip>& clip), void* user);

}  // namespace rt
