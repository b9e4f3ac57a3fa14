// What the headless audio state asks of a sound device: start, stop, pause and
// re-level voices. The default backend is silent; the SDL one plays through the mixer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"

namespace rt {

using VoiceId = uint32_t;  // 0: no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // volume 0..1 (already multiplied by source, master and distance), pan -1 left .. 1 right.
    // Returns 0 when the clip cannot be played (no free channel, no device).
    virtual VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, float pan, bool loop) = 0;
    virtual void stop(VoiceId v) = 0;  // a voice that already ended is ignored
    virtual void setPaused(VoiceId v, bool paused) = 0;
    virtual void setVolume(VoiceId v, float volume, float pan) = 0;
    virtual void update() {}  // once a frame, on the main thread
};

// Plays nothing; hands out voice ids so the headless state behaves as with a device.
class SilentAudioBackend final : public AudioBackend {
public:
    VoiceId play(const std::shared_ptr<AudioClip>&, float, float, bool) override { return ++next_ ? next_ : ++next_; }
    void stop(VoiceId) override {}
    void setPaused(VoiceId, bool) override {}
    void setVolume(VoiceId, float, float) override {}

private:
    VoiceId next_ = 0;
};

}  // namespace rt
