// The clip loader: synthesised sounds by name, WAV files from the assets folder.
#include "platform/audio/audio_clip.h"

#include <future>
#include <map>
#include <mutex>
#include <thread>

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

using ClipFuture = std::shared_future<std::shared_ptr<AudioClip>>;

struct Prewarm {
    std::mutex m;
    std::map<std::string, ClipFuture> clips;  // started, not yet handed to a load
};

// Never destroyed: a worker may still finish while the process exits.
Prewarm& prewarm() {
    static Prewarm* p = new Prewarm;
    return *p;
}

std::shared_ptr<AudioClip> takePrewarmed(const std::string& name) {
    ClipFuture f;
    {
        std::lock_guard lock(prewarm().m);
        auto it = prewarm().clips.find(name);
        if (it == prewarm().clips.end()) return nullptr;
        f = it->second;
        prewarm().clips.erase(it);
    }
    return f.get();
}

}  // namespace

void prewarmAudioClips(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::promise<std::shared_ptr<AudioClip>>>> work;
    {
        std::lock_guard lock(prewarm().m);
        for (const std::string& n : names) {
            if (!synth::exists(n) || prewarm().clips.count(n)) continue;
            work.emplace_back(n, std::promise<std::shared_ptr<AudioClip>>());
            prewarm().clips[n] = work.back().second.get_future().share();
        }
    }
    if (work.empty()) return;
    // The synthesiser touches nothing shared, so the worker needs no other lock.
    std::thread([work = std::move(work)]() mutable {
        for (auto& [name, done] : work) {
            auto c = std::make_shared<AudioClip>();
            synth::synthesize(name, *c);
            done.set_value(std::move(c));
        }
    }).detach();
}

std::shared_ptr<AudioClip> loadAudioClip(const std::string& name, std::string& err) {
    std::shared_ptr<AudioClip> clip;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) {
        clip = loadWav(name, err);
    } else if ((clip = takePrewarmed(name))) {
    } else if (size_t frames = synth::musicFrames(name)) {
        // Made by the sound device's backend when it first plays it (nothing is made headless).
        clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->music = true;
        clip->frequency = synth::kRate;
        clip->channels = 2;
        clip->lazyFrames = frames;
        clip->make = [](AudioClip& out) { synth::synthesize(out.name, out); };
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
