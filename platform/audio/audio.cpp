// The audio service state: backend, listener, voices played at a point, the recorder.
#include "platform/audio/audio.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace rt {
namespace {

// Keeps the sound state of the whole game in one State object and turns it into calls on the
// current backend. Sources and listeners register themselves here as plain pointers, so they must
// unregister before they die. A clip played at a point is recorded, given a slot and started at
// its positioned level; update then counts its time down, re-levels it as the listener moves and
// frees the slot at the end. Volume and pause changes are pushed at once to the sources and point
// voices.
struct PointVoice {
    std::shared_ptr<AudioClip> clip;
    VoiceId voice = 0;
    Vec3 pos;
    float volume = 1;
    float remaining = 0;  // seconds until it ends on its own
    float sentGain = -1, sentPan = 0;
};

constexpr size_t kMaxPointVoices = 32;  // a further one cuts the one closest to its end
constexpr float kMaxPan = 0.8f;         // fully one-sided sound is tiring on headphones

struct State {
    SilentAudioBackend silent;
    // Starts on the silent backend and returns to it when setBackend gets null, so the calls below
    // need no null check.
    AudioBackend* backend = &silent;
    float master = 1;
    float music = 1, effects = 1;
    bool paused = false;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    std::vector<PlayedSound> history;
    // Only the first pointCount slots are live, in no particular order.
    std::array<PointVoice, kMaxPointVoices> points;
    size_t pointCount = 0;
    State() {
        sources.reserve(512);
        listeners.reserve(8);
        history.reserve(Audio::kHistory);
    }
};

// Never destroyed: sources living in static engine state unregister during exit.
State& st() {
    static State* s = new State;
    return *s;
}

// Moves the last voice into the gap and clears the slot it left, which drops that slot's hold on
// its clip. Slot i then holds a different voice. The device is not told, so a voice still sounding
// must be stopped first.
void removePoint(State& s, size_t i) {
    s.points[i] = std::move(s.points[s.pointCount - 1]);
    s.points[s.pointCount - 1] = PointVoice{};
    --s.pointCount;
}

// Sends a level only when gain or pan has moved by more than 0.001, unless forced. The comparison
// is with the last values sent, not the last computed, so a slow drift adds up and does get
// through.
void levelPoint(State& s, PointVoice& p, bool force) {
    float gain, pan;
    Audio::spatialise(p.pos, 1.0f, 1.0f, 500.0f, gain, pan);
    // Point voices follow the effects volume, whatever clip they play.
    gain *= p.volume * s.master * s.effects;
    if (force || std::fabs(gain - p.sentGain) > 1e-3f || std::fabs(pan - p.sentPan) > 1e-3f) {
        s.backend->setVolume(p.voice, gain, pan);
        p.sentGain = gain;
        p.sentPan = pan;
    }
}

}  // namespace

void Audio::setBackend(AudioBackend* b) { st().backend = b ? b : &st().silent; }
AudioBackend& Audio::backend() { return *st().backend; }

void Audio::setMasterVolume(float v) {
    State& s = st();
    // Stored before the loops, because levelPoint reads the volumes from the state.
    s.master = clamp01(v);
    for (AudioSource* src : s.sources) src->relevel(true);
    for (size_t i = 0; i < s.pointCount; ++i) levelPoint(s, s.points[i], true);
}
float Audio::masterVolume() { return st().master; }

void Audio::setGroupVolumes(float music, float effects) {
    State& s = st();
    s.music = clamp01(music);
    s.effects = clamp01(effects);
    for (AudioSource* src : s.sources) src->relevel(true);
    for (size_t i = 0; i < s.pointCount; ++i) levelPoint(s, s.points[i], true);
}
float Audio::groupVolume(bool music) { return music ? st().music : st().effects; }

void Audio::setPaused(bool p) {
    State& s = st();
    // A repeated call sends nothing to the device.
    if (s.paused == p) return;
    s.paused = p;
    for (AudioSource* src : s.sources) {
        // A source paused on its own is left out, so lifting the global pause does not start it
        // again. Its one-shots follow the global pause regardless.
        if (src->playing_ && !src->paused_) s.backend->setPaused(src->voice_, p);
        for (size_t i = 0; i < src->shotCount_; ++i) s.backend->setPaused(src->shots_[i].voice, p);
    }
    for (size_t i = 0; i < s.pointCount; ++i) s.backend->setPaused(s.points[i].voice, p);
}
bool Audio::paused() { return st().paused; }

void Audio::playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 pos, float volume) {
    State& s = st();
    if (!clip) {
        Log::warning("audio: PlayClipAtPoint with no clip");
        return;
    }
    // Recorded before anything starts and with the volume as asked, so the history does not depend
    // on the device or on distance.
    record(*clip, PlayKind::AtPoint, volume, {});
    // With all slots taken, the voice with the least time left gives way. It is stopped before
    // removePoint, which forgets its id.
    if (s.pointCount == kMaxPointVoices) {
        size_t cut = 0;
        for (size_t i = 1; i < s.pointCount; ++i)
            if (s.points[i].remaining < s.points[cut].remaining) cut = i;
        s.backend->stop(s.points[cut].voice);
        removePoint(s, cut);
    }
    PointVoice& p = s.points[s.pointCount++];
    p.clip = clip;
    p.pos = pos;
    p.volume = clamp01(volume);
    p.remaining = clip->length();
    float gain, pan;
    spatialise(pos, 1.0f, 1.0f, 500.0f, gain, pan);
    // The level is worked out before play, so the sound starts at the right loudness; keeping it
    // as sent spares the next update a needless call.
    p.sentGain = gain * p.volume * s.master * s.effects;
    p.sentPan = pan;
    p.voice = s.backend->play(clip, p.sentGain, pan, false);
    // A clip started during a pause is held at once and sounds when the pause ends.
    if (s.paused) s.backend->setPaused(p.voice, true);
}

size_t Audio::pointVoices() { return st().pointCount; }

const std::vector<PlayedSound>& Audio::history() { return st().history; }

size_t Audio::playCount(std::string_view clip) {
    size_t n = 0;
    for (const PlayedSound& p : st().history) n += p.clip == clip;
    return n;
}

void Audio::clearHistory() { st().history.clear(); }

void Audio::record(const AudioClip& clip, PlayKind kind, float volume, std::string_view object) {
    auto& h = st().history;
    // At 4096 entries the oldest 2048 go in one step, so the cost of shifting the rest is not paid
    // on each new sound.
    if (h.size() >= kHistory) h.erase(h.begin(), h.begin() + kHistory / 2);
    h.push_back({clip.name, kind, volume, std::string(object), Time::frameCount()});
}

void Audio::update(float dt) {
    State& s = st();
    // The backend gets its update even during a pause; only clip time stops below.
    s.backend->update();
    if (s.paused) return;
    for (size_t i = 0; i < s.sources.size(); ++i) s.sources[i]->advance(dt);
    // i moves on only when the voice stays, since removePoint puts another voice into slot i.
    for (size_t i = 0; i < s.pointCount;) {
        PointVoice& p = s.points[i];
        p.remaining -= dt;
        if (p.remaining <= 0) {
            removePoint(s, i);  // the device voice has ended on its own
            continue;
        }
        levelPoint(s, p, false);
        ++i;
    }
}

// Sources and listeners stay registered and the backend stays in place; only sounds, history,
// pause and volumes are reset.
void Audio::reset() {
    State& s = st();
    for (AudioSource* src : s.sources) src->silenceAll();
    for (size_t i = 0; i < s.pointCount; ++i) s.backend->stop(s.points[i].voice);
    while (s.pointCount) removePoint(s, s.pointCount - 1);
    s.history.clear();
    s.paused = false;
    s.master = 1;
    s.music = s.effects = 1;
}

AudioListener* Audio::listener() {
    auto& l = st().listeners;
    // When the newest listener goes, the one enabled before it takes over again.
    return l.empty() ? nullptr : l.back();
}

// With minDistance 1 and full blend, a sound 2 m away gets gain 1 / 2 = 0.5; blend 0.5 gives 0.75,
// halfway to flat. Beyond maxDistance the gain stops falling but does not reach zero: 1 / 500 =
// 0.002 for point voices.
void Audio::spatialise(Vec3 pos, float blend, float minDistance, float maxDistance, float& gain, float& pan) {
    gain = 1;
    pan = 0;
    AudioListener* l = listener();
    if (!l || blend <= 0) return;
    blend = clamp01(blend);
    const Transform& t = l->gameObject().transform();
    Vec3 d = pos - t.position();
    float dist = d.length();
    // Keeps the division below away from zero and the range from being reversed.
    minDistance = std::max(minDistance, 0.01f);
    maxDistance = std::max(maxDistance, minDistance);
    // Inverse-distance rolloff: half as loud at twice the minimum distance.
    float atten = dist <= minDistance ? 1.0f : minDistance / std::min(dist, maxDistance);
    // A sound on top of the listener has no direction, so it stays centred. One straight to the
    // right gives side 1 and pan 0.8.
    float side = dist > 1e-4f ? dot(d / dist, t.right()) : 0.0f;
    gain = lerp(1.0f, atten, blend);
    pan = clamp(side * blend * kMaxPan, -1.0f, 1.0f);
}

void Audio::addSource(AudioSource* s) {
    auto& v = st().sources;
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

void Audio::removeSource(AudioSource* s) {
    auto& v = st().sources;
    auto it = std::find(v.begin(), v.end(), s);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

void Audio::addListener(AudioListener* l) {
    // Removing it first avoids a duplicate and moves a listener enabled again to the end, where it
    // becomes the one in use.
    removeListener(l);
    st().listeners.push_back(l);
}

void Audio::removeListener(AudioListener* l) { std::erase(st().listeners, l); }

void AudioSystem::beginFrame() { Audio::update(Time::unscaledDeltaTime()); }

}  // namespace rt
