// AudioSource: the main clip's clock and device voice, and up to eight one-shots on top.
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rt {

// Runs a clock for the main clip and a countdown for each one-shot beside their device voices, so
// the source itself decides when a sound counts as over. Play and PlayOneShot start voices at the
// current level; advance then moves the clocks, wraps or ends what has run out, and has relevel
// follow changes in volume, mute and position. A voice id of 0 means there is no main voice.
float AudioSource::gain(float& pan) const {
    float g;
    Audio::spatialise(gameObject().transform().position(), spatialBlend, minDistance, maxDistance, g, pan);
    return mute ? 0.0f : g * Audio::masterVolume();
}

void AudioSource::Play() {
    if (!clip) {
        Log::warning("audio: '" + gameObject().name + "' Play with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::warning("audio: '" + gameObject().name + "' cannot play while disabled");
        return;
    }
    // The old voice must go first: once voice_ is overwritten, nothing here could stop it.
    releaseMainVoice();
    AudioBackend& b = Audio::backend();
    // Holding the clip itself keeps length and music group right for the running voice even if the
    // clip field is reassigned.
    playingClip_ = clip.ptr;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    float pan;
    float g = gain(pan) * clamp01(volume);
    voice_ = b.play(playingClip_, g * Audio::groupVolume(playingClip_->music), pan, loop);
    voiceLoops_ = loop;
    // Kept without the group volume, as relevel compares it, so a group change alone is only sent
    // when relevel is forced.
    sentGain_ = g;
    sentPan_ = pan;
    if (Audio::paused()) b.setPaused(voice_, true);
    Audio::record(*playingClip_, PlayKind::Play, volume, gameObject().name);
}

void AudioSource::releaseMainVoice() {
    if (voice_) Audio::backend().stop(voice_);
    voice_ = 0;
}

void AudioSource::Stop() {
    releaseMainVoice();
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    Audio::backend().setPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // Under a service-wide pause only the flag is cleared and the voice stays held.
    if (!Audio::paused()) Audio::backend().setPaused(voice_, false);
}

void AudioSource::setTime(float seconds) {
    float len = playingClip_ ? playingClip_->length() : clip ? clip->length() : 0.0f;
    // On a 10 s clip, 12 becomes 10; the next advance then stops it or, when looping, wraps it.
    // With no clip the result is 0.
    time_ = clamp(seconds, 0.0f, len);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& c, float volumeScale) {
    if (!c) {
        Log::warning("audio: '" + gameObject().name + "' PlayOneShot with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::warning("audio: '" + gameObject().name + "' cannot play while disabled");
        return;
    }
    AudioBackend& b = Audio::backend();
    // Shots stay in order of starting, so index 0 is the oldest.
    if (shotCount_ == kMaxShots) {
        b.stop(shots_[0].voice);
        for (size_t i = 1; i < shotCount_; ++i) shots_[i - 1] = shots_[i];
        --shotCount_;
    }
    float scale = clamp01(volumeScale);
    float pan;
    float g = gain(pan) * clamp01(volume) * scale * Audio::groupVolume(false);
    Shot& s = shots_[shotCount_++];
    s.voice = b.play(c.ptr, g, pan, false);
    s.remaining = c->length();
    s.scale = scale;
    if (Audio::paused()) b.setPaused(s.voice, true);
    Audio::record(*c.ptr, PlayKind::OneShot, volume * scale, gameObject().name);
}

void AudioSource::PlayClipAtPoint(const AssetRef<AudioClip>& c, Vec3 position, float vol) {
    Audio::playClipAtPoint(c.ptr, position, vol);
}

void AudioSource::advance(float dt) {
    if (playing_ && !paused_) {
        time_ += dt;
        float len = playingClip_->length();
        if (time_ >= len) {
            if (loop && len > 0) {
                // Keeps the overshoot: 10.2 s into a 10 s clip becomes 0.2. The len > 0 test
                // avoids fmod by zero, so an empty clip stops even when looping.
                time_ = std::fmod(time_, len);
                // Looping was switched on while a single pass played: carry on looping.
                if (!voiceLoops_) {
                    float pan;
                    float g = gain(pan) * clamp01(volume) * Audio::groupVolume(playingClip_->music);
                    releaseMainVoice();
                    voice_ = Audio::backend().play(playingClip_, g, pan, true);
                    // Later wraps now leave the voice alone, since the device loops it.
                    voiceLoops_ = true;
                }
            } else {
                Stop();  // also ends a looping voice whose loop was switched off
            }
        }
    }
    for (size_t i = 0; i < shotCount_;) {
        shots_[i].remaining -= dt;
        if (shots_[i].remaining > 0) { ++i; continue; }
        // Closing the gap puts the next shot at i, hence no increment. No stop is needed, as the
        // voice was started without looping.
        for (size_t j = i + 1; j < shotCount_; ++j) shots_[j - 1] = shots_[j];
        --shotCount_;
    }
    relevel(false);
}

void AudioSource::relevel(bool force) {
    if (!voice_ && shotCount_ == 0) return;
    float pan;
    float g = gain(pan) * clamp01(volume);
    // Differences are measured from the last values sent, so a slow fade still gets through once
    // its small steps add up to more than 0.001.
    if (!force && std::fabs(g - sentGain_) <= 1e-3f && std::fabs(pan - sentPan_) <= 1e-3f) return;
    AudioBackend& b = Audio::backend();
    if (voice_) b.setVolume(voice_, g * Audio::groupVolume(playingClip_ && playingClip_->music), pan);
    const float fx = Audio::groupVolume(false);
    for (size_t i = 0; i < shotCount_; ++i) b.setVolume(shots_[i].voice, g * shots_[i].scale * fx, pan);
    sentGain_ = g;
    sentPan_ = pan;
}

void AudioSource::silenceAll() {
    Stop();
    AudioBackend& b = Audio::backend();
    for (size_t i = 0; i < shotCount_; ++i) b.stop(shots_[i].voice);
    shotCount_ = 0;
}

void AudioSource::OnEnable() {
    Audio::addSource(this);
    registered_ = true;
    // Testing clip here spares a source without one the warning in Play.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    silenceAll();
    Audio::removeSource(this);
    registered_ = false;
}

void AudioSource::OnDestroy() { OnDisable(); }

AudioSource::~AudioSource() {
    // Skipped after a normal disable; otherwise the service would be left with a pointer to a dead
    // source.
    if (registered_) OnDisable();
}

}  // namespace rt
