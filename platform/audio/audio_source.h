// A sound emitter on an object: one main clip (music, a fire loop) that plays, pauses
// and stops, plus one-shots layered on top (punches, button clicks). Clip time runs on
// unscaled time (see audio.h). Disabling or destroying the source silences all of it;
// Stop ends the main clip only and lets one-shots ring out (a click before a pause).
#pragma once

#include <array>
#include <memory>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"

namespace rt {

class AudioSource final : public Component {
public:
    AssetRef<AudioClip> clip;
    float volume = 1.0f;        // 0..1
    bool loop = false;
    bool playOnAwake = true;    // plays each time it is enabled
    bool mute = false;          // keeps playing, silently
    float spatialBlend = 0.0f;  // 0 flat, 1 attenuated and panned from the listener
    float minDistance = 1.0f;   // metres: full volume inside
    float maxDistance = 500.0f; // metres: no further attenuation beyond

    void Play();                // restarts the main clip from 0
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    float time() const { return time_; }  // seconds into the main clip
    void setTime(float seconds);          // clock only: a device voice keeps its place

    // Plays a clip once on top of whatever this source plays; volumeScale 0..1.
    void PlayOneShot(const AssetRef<AudioClip>& c, float volumeScale = 1.0f);
    size_t oneShotsPlaying() const { return shotCount_; }

    // A clip at a world point, fully positioned; no object or source is needed.
    static void PlayClipAtPoint(const AssetRef<AudioClip>& c, Vec3 position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

    static void describe(Describe<AudioSource>& d) {
        d.field<&AudioSource::clip>("clip");
        d.field<&AudioSource::volume>("volume");
        d.field<&AudioSource::loop>("loop");
        d.field<&AudioSource::playOnAwake>("playOnAwake");
        d.field<&AudioSource::mute>("mute");
        d.field<&AudioSource::spatialBlend>("spatialBlend");
        d.field<&AudioSource::minDistance>("minDistance");
        d.field<&AudioSource::maxDistance>("maxDistance");
        d.handler<&AudioSource::Play>("Play");
        d.handler<&AudioSource::Stop>("Stop");
        d.handler<&AudioSource::Pause>("Pause");
        d.handler<&AudioSource::UnPause>("UnPause");
    }

private:
    friend class Audio;
    struct Shot {
        VoiceId voice = 0;
        float remaining = 0;  // seconds until it ends on its own
        float scale = 1;
    };
    static constexpr size_t kMaxShots = 8;  // a ninth one-shot cuts the oldest

    void advance(float dt);      // the service's per-frame step
    void relevel(bool force);    // sends volume and pan to the device when they changed
    void silenceAll();
    float gain(float& pan) const;  // master, mute and distance; pan from the listener
    void releaseMainVoice();

    std::shared_ptr<AudioClip> playingClip_;  // the clip the main voice plays
    VoiceId voice_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool voiceLoops_ = false;    // the loop flag the device voice was started with
    float time_ = 0;
    float sentGain_ = -1, sentPan_ = 0;
    std::array<Shot, kMaxShots> shots_{};
    size_t shotCount_ = 0;
    bool registered_ = false;
};

}  // namespace rt
