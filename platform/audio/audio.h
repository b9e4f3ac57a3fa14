// The audio service: the backend in use, master volume and pause, clips played at a
// point in the world, and a recorder of every sound started (tests and the driver read it).
// Clip time runs on unscaled time, as sound does: a game paused by time scale 0 still
// hears its sounds, which is why the dialogs stop the music themselves. Audio::setPaused
// (and a source's Pause) is what halts clip time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace rt {

class AudioSource;
class AudioListener;

enum class PlayKind { Play, OneShot, AtPoint };

// One sound the game started, whether or not a device played it.
struct PlayedSound {
    std::string clip;    // clip name
    PlayKind kind;
    float volume;        // as asked: source volume times the one-shot scale, before distance
    std::string object;  // name of the source's object; empty for a clip played at a point
    uint64_t frame;      // Time::frameCount() when it started
};

class Audio {
public:
    static void setBackend(AudioBackend* b);  // not owned; null restores the silent backend
    static AudioBackend& backend();

    static void setMasterVolume(float v);  // 0..1, applies to every voice at once
    static float masterVolume();
    // Music (clips under "music/") and effects (everything else), 0..1 each, under the master.
    static void setGroupVolumes(float music, float effects);
    static float groupVolume(bool music);
    static void setPaused(bool p);         // halts every voice and clip time
    static bool paused();

    // A clip at a world point, attenuated and panned from the listener; it ends on its own.
    static void playClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 pos, float volume = 1.0f);
    static size_t pointVoices();  // clips played at a point still sounding

    // The recorder: the last kHistory sounds started, oldest first.
    static constexpr size_t kHistory = 4096;
    static const std::vector<PlayedSound>& history();
    static size_t playCount(std::string_view clip);  // recorded starts of that clip
    static void clearHistory();

    // Advances clip time by dt seconds (unscaled), ends finished voices, re-levels moving ones.
    static void update(float dt);
    // Stops every voice, clears the recorder, unpauses, master volume back to 1 (tests).
    static void reset();

    // The listener in use (the last one enabled), or null: then nothing is positioned.
    static AudioListener* listener();

    // Volume and pan of a positioned sound heard by the current listener.
    // blend 0 is flat (gain 1, centred), 1 fully positioned; distances in metres.
    static void spatialise(Vec3 pos, float blend, float minDistance, float maxDistance, float& gain, float& pan);

private:
    friend class AudioSource;
    friend class AudioListener;
    static void addSource(AudioSource* s);
    static void removeSource(AudioSource* s);
    static void addListener(AudioListener* l);
    static void removeListener(AudioListener* l);
    static void record(const AudioClip& clip, PlayKind kind, float volume, std::string_view object);
};

// Joins the frame: clip time advances at the start of each frame.
class AudioSystem final : public System {
public:
    void beginFrame() override;
};

}  // namespace rt
