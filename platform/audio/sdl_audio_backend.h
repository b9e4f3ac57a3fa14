// Plays voices through SDL's audio device, mixed by us: channel 0 is kept for music (one song
// at a time, synthesised as it plays), the other 31 serve sources and one-shots, the oldest cut
// when all are busy. Effects loaded while it is open are made on its worker before they play.
// Without a sound device it falls back to SDL's silent "dummy" driver, so the mixer
// still runs and voices still end on time. No SDL header leaks out of this file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio/audio_backend.h"

namespace rt {

class SdlAudioBackend final : public AudioBackend {
public:
    // The master bus brings the sum of the voices down by this much before its limiter.
    static constexpr float kHeadroom = 0.8f;
    SdlAudioBackend();
    ~SdlAudioBackend() override;  // closes

    // Opens the sound device, or the dummy driver with one log line when there is none.
    // False (logged) only when even that fails; the backend then plays nothing.
    bool open();
    void close();  // also hands the service back to the silent backend if this one was in use
    bool isOpen() const;
    bool silentFallback() const;  // running on the dummy driver
    bool voicePlaying(VoiceId v) const;  // the mixer still plays it
    // Bytes of the converted copies kept for the mixer; a clip already at the device rate (44.1 kHz
    // 16-bit, mono or stereo, as the synthesiser makes effects) is played from its own samples.
    size_t copiedBytes() const;
    // What the device is given after each mix, interleaved stereo 16-bit (tests listen here);
    // called on the device's thread. Null stops it.
    using PostMix = void (*)(void* user, const int16_t* samples, int count);
    void setPostMix(PostMix fn, void* user);

    VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, float pan, bool loop) override;
    void stop(VoiceId v) override;
    void setPaused(VoiceId v, bool paused) override;
    void setVolume(VoiceId v, float volume, float pan) override;
    // Starts voices whose clip the worker has finished making.
    void update() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
