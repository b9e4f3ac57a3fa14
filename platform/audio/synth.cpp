// The registry of synthesised sounds and the steps every effect shares: seeded noise, fades at
// the ends of a one-shot, normalising to its peak. Songs are built once and shared by streams.
#include "platform/audio/synth.h"

#include <mutex>

#include "platform/audio/synth_song.h"

namespace rt::synth {
namespace {

struct Entry {
    std::string name;
    Effect effect;
    Song (*score)() = nullptr;  // set for a song
    std::shared_ptr<const Song> built;  // the score, built when added
    size_t frames = 0;
};

struct Registry {
    std::mutex m;
    std::vector<Entry> entries;
    Entry* find(std::string_view name) {
        for (Entry& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    Entry& add(const std::string& name) {
        if (Entry* e = find(name)) {
            *e = Entry{};
            e->name = name;
            return *e;
        }
        return entries.emplace_back(Entry{name, {}, nullptr, nullptr, 0});
    }
};

Registry& registry() {
    static Registry* r = new Registry;  // never destroyed: a stream may still hold a song at exit
    return *r;
}

std::shared_ptr<const Song> songOf(Entry& e) {
    if (!e.built) e.built = std::make_shared<const Song>(e.score());
    return e.built;
}

}  // namespace

void addEffect(const std::string& name, const Effect& effect) {
    std::lock_guard lock(registry().m);
    Entry& e = registry().add(name);
    e.effect = effect;
    e.frames = frames(effect.seconds);
}

void addSong(const std::string& name, Song (*score)()) {
    std::lock_guard lock(registry().m);
    Entry& e = registry().add(name);
    e.score = score;
    e.frames = songOf(e)->loopFrames();
}

std::vector<ClipInfo> clips() {
    std::lock_guard lock(registry().m);
    std::vector<ClipInfo> out;
    for (const Entry& e : registry().entries) out.push_back({e.name, e.score || e.effect.loop, e.score != nullptr});
    return out;
}

bool exists(std::string_view name) { return framesOf(name) > 0; }

bool isSong(std::string_view name) {
    std::lock_guard lock(registry().m);
    Entry* e = registry().find(name);
    return e && e->score;
}

size_t framesOf(std::string_view name) {
    std::lock_guard lock(registry().m);
    Entry* e = registry().find(name);
    return e ? e->frames : 0;
}

std::shared_ptr<const Song> song(std::string_view name) {
    std::lock_guard lock(registry().m);
    Entry* e = registry().find(name);
    return e && e->score ? songOf(*e) : nullptr;
}

std::unique_ptr<ClipStream> openSong(std::string_view name) {
    auto s = song(name);
    return s ? std::make_unique<SongPlayer>(std::move(s)) : nullptr;
}

bool synthesize(std::string_view name, AudioClip& clip) {
    Effect effect;
    {
        std::lock_guard lock(registry().m);
        Entry* e = registry().find(name);
        if (!e) return false;
        effect = e->effect;
    }
    clip.name = std::string(name);
    clip.music = name.starts_with("music/");
    clip.frequency = kRate;
    if (!effect.make) {  // a song: its second pass, as heard once its first notes ring on
        auto stream = openSong(name);
        if (!stream) return false;
        const size_t loop = framesOf(name);
        std::vector<float> lr(2 * loop);
        stream->render(lr.data(), loop);
        stream->render(lr.data(), loop);
        clip.channels = 2;
        clip.samples.resize(lr.size());
        for (size_t i = 0; i < lr.size(); ++i) clip.samples[i] = int16_t(std::lround(lr[i] * 32767.0f));
        return true;
    }
    Rng rng(seedOf(clip.name.c_str()));
    std::vector<float> v = effect.make(rng);
    if (!effect.loop) edgeFades(v);
    toClip(clip, v, nullptr, effect.peak);
    return true;
}

}  // namespace rt::synth
