// The clip loader: synthesised sounds by name, WAV files from the assets folder.
#include "platform/audio/audio_clip.h"

#include "platform/audio/synth.h"
#include "platform/audio/wav.h"
#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/files/names.h"

namespace rt {
namespace {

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

}  // namespace

std::shared_ptr<AudioClip> loadAudioClip(const std::string& name, std::string& err) {
    std::shared_ptr<AudioClip> clip;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) {
        clip = loadWav(name, err);
    } else {
        clip = std::make_shared<AudioClip>();
        if (!synth::synthesize(name, *clip)) {
            err = "unknown audio clip '" + printableName(name) + "'";
            clip.reset();
        }
    }
    if (!clip) Log::warning("audio: " + err);
    return clip;
}

}  // namespace rt
