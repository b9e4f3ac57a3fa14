// A backend that records what the audio service asked of the device, and the fixture
// that puts it in place on a clean engine.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace rt::test {

class RecordingBackend final : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        float volume, pan;
        bool loop, paused = false;
    };
    std::map<VoiceId, Voice> live;  // started and not stopped
    int plays = 0, stops = 0;

    VoiceId play(const std::shared_ptr<AudioClip>& c, float volume, float pan, bool loop) override {
        live[++next_] = {c->name, volume, pan, loop};
        ++plays;
        return next_;
    }
    void stop(VoiceId v) override { stops += int(live.erase(v)); }
    void setPaused(VoiceId v, bool p) override { if (live.count(v)) live[v].paused = p; }
    void setVolume(VoiceId v, float volume, float pan) override {
        if (live.count(v)) { live[v].volume = volume; live[v].pan = pan; }
    }
    const Voice* only() const { return live.size() == 1 ? &live.begin()->second : nullptr; }

private:
    VoiceId next_ = 0;
};

struct AudioTest : ::testing::Test {
    RecordingBackend device;
    AudioTest();
    ~AudioTest() override;
    // An active object with a source that does not play by itself.
    AudioSource* source(const char* name, const char* clip, bool loop = false);
};

AssetRef<AudioClip> clip(const char* name);

}  // namespace rt::test
