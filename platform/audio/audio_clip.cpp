// The clip loader: synthesised sounds by name, WAV files from the assets folder.
#include "platform/audio/audio_clip.h"

#include "platform/audio/synth.h"
#include "platform/audio/wav.h"
#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/files/names.h"

namespace rt {
namespace {

// Makes an AudioClip from its name. loadAudioClip sends names ending in ".wav" to loadWav, which
// reads and decodes the file at once, and looks the others up in the synthesiser, where only the
// length is fetched and the sound comes later. Failures travel up as a null clip with err filled
// in, and loadAudioClip logs them in one place.
std::shared_ptr<AudioClip> loadWav(const std::string& name, std::string& err) {
    auto path = Files::safeJoin(Files::assetsDir(), name);
    if (!path) {
        err = "clip path '" + printableName(name) + "' is not a name inside the assets folder";
        return nullptr;
    }
    auto bytes = Files::readFile(*path, kMaxWavBytes);
    if (!bytes) {
        err = "cannot read " + *path;
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    std::string why;
    if (!decodeWav(bytes->data(), bytes->size(), *clip, why)) {
        err = *path + ": " + why;
        return nullptr;
    }
    clip->name = name;
    clip->music = name.starts_with("music/");
    return clip;
}

struct Preparer {
    void (*fn)(void*, const std::shared_ptr<AudioClip>&) = nullptr;
    void* user = nullptr;
} g_preparer;

}  // namespace

void setClipPreparer(void (*prepare)(void* user, const std::shared_ptr<AudioClip>& clip), void* user) {
    // Clearing the function also drops user, so no pointer to a closed device stays behind.
    g_preparer = {prepare, prepare ? user : nullptr};
}

std::shared_ptr<AudioClip> loadAudioClip(const std::string& name, std::string& err) {
    std::shared_ptr<AudioClip> clip;
    // The length check leaves a bare ".wav" to the synthesiser lookup, as it names no file.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) {
        clip = loadWav(name, err);
    } else if (size_t frames = synth::framesOf(name)) {
        // Nothing is synthesised here: a song streams as it plays, an effect is made where a
        // sound device needs it (never headless).
        clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->music = name.starts_with("music/");
        clip->frequency = synth::kRate;
        // Lets length() answer while samples is still empty: 22050 frames at a rate of 44100 would
        // be 0.5 s.
        clip->lazyFrames = frames;
        if (synth::isSong(name)) {
            clip->channels = 2;
            clip->openStream = [](const AudioClip& c) { return synth::openSong(c.name); };
        } else {
            // The sound is chosen by out.name, so the clip being filled must already carry its
            // name.
            clip->make = [](AudioClip& out) { synth::synthesize(out.name, out); };
            // Called last, when the clip's fields are all set, because the preparer may use them.
            if (g_preparer.fn) g_preparer.fn(g_preparer.user, clip);
        }
    } else {
        err = "unknown audio clip '" + printableName(name) + "'";
    }
    if (!clip) Log::warning("audio: " + err);
    return clip;
}

}  // namespace rt
