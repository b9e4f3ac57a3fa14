// SDL audio backend: our own mixer in the device's callback. Clips at the device rate play from
// their own samples (mono or stereo); others are converted once to stereo at the device rate;
// a song is synthesised in the callback, a block at a time, as it plays.
// The mixer is ours rather than SDL2_mixer's: that library brings a score of decoders and their
// dependencies (soundfonts, tracker modules, MP3, FLAC, Opus, glib ...), about 3 MB resident in
// the game, none of which a synthesised clip needs.
#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"

namespace rt {
namespace {

constexpr int kChannels = 32;  // voices: 0 for music, 1..31 for effects
constexpr int kMusicChannel = 0;
constexpr int kChannelBits = 5;  // a voice id is (serial << 5) | channel
constexpr int kRate = 44100;     // frames per second of the device, as the synthesiser makes clips
constexpr int kBufferFrames = 1024;  // about 23 ms of latency at 44.1 kHz
// The master bus: the sum is brought down by kHeadroom, then a limiter holds its peaks at
// kCeiling of full scale (gain cut at once, given back over about 150 ms) and a soft knee rounds
// off what is left, so several blows over the music never reach full scale.
constexpr float kHeadroom = SdlAudioBackend::kHeadroom;
constexpr float kCeiling = 0.85f * 32767.0f;
constexpr float kRelease = 1.0f / (0.15f * kRate);  // share of the gain given back per frame

// Soft knee above 0.6 of the ceiling: straight below it, bending smoothly to at most kCeiling.
inline float softKnee(float x) {
    constexpr float knee = 0.6f * kCeiling, room = kCeiling - knee;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float over = (a - knee) / room;
    return std::copysign(knee + room * (over / (1 + over)), x);
}

}  // namespace

struct SdlAudioBackend::Impl {
    struct Chunk {
        std::shared_ptr<AudioClip> clip;  // held so the key address cannot be reused
        std::vector<int16_t> data;        // the converted copy (empty when the clip plays from its own samples)
        const int16_t* pcm = nullptr;
        size_t frames = 0;
        int channels = 1;  // 1 or 2
    };
    struct Voice {
        const Chunk* chunk = nullptr;  // null: the channel is free (or waits for its clip, or streams)
        const AudioClip* waiting = nullptr;  // a clip still being made: the voice starts when it is
        size_t pos = 0;                // next frame
        float left = 0, right = 0;     // gains
        bool loop = false, paused = false;
        bool streamed = false;         // plays streams[channel]
        size_t frames = 0;             // a stream's length: where a voice that does not loop ends
        VoiceId id = 0;
        uint64_t started = 0;  // order of starts: the oldest effect gives way
        bool busy() const { return chunk || waiting || streamed; }
    };
    bool open = false, fallback = false;
    SDL_AudioDeviceID device = 0;
    std::unordered_map<const AudioClip*, Chunk> chunks;
    // Clips being made on the worker (see AudioClip::make), when loaded or first played; the main
    // thread takes the samples in update(), so no other thread ever touches the shared clip.
    struct Job {
        std::atomic<bool> done{false};
        void (*make)(AudioClip&) = nullptr;
        AudioClip out;
    };
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, std::shared_ptr<Job>>> making;
    // The worker's queue, one job after another. Shared with the worker, which runs detached
    // while there is work: a job still being made when the game exits holds only itself.
    struct Queue {
        std::mutex m;
        std::deque<std::shared_ptr<Job>> todo;
        bool working = false;
    };
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    std::array<Voice, kChannels> voices{};
    std::array<std::unique_ptr<ClipStream>, kChannels> streams;  // a streamed voice's song
    std::vector<float> block;  // one callback's frames of a stream
    uint32_t serial = 0;
    uint64_t starts = 0;
    std::vector<float> mix;  // one callback's frames, both channels
    float limiterGain = 1;   // the master limiter's gain now, 0..1
    PostMix tap = nullptr;
    void* tapUser = nullptr;

    // The device's thread; SDL holds the device lock while it runs.
    static void callback(void* user, Uint8* stream, int len) {
        auto& m = *static_cast<Impl*>(user);
        auto* out = reinterpret_cast<int16_t*>(stream);
        const size_t samples = size_t(len) / sizeof(int16_t), frames = samples / 2;
        if (m.mix.size() < samples) {  // only if the device asks for more than it said it would
            std::memset(stream, 0, size_t(len));
            return;
        }
        std::fill(m.mix.begin(), m.mix.begin() + long(samples), 0.0f);
        for (size_t ch = 0; ch < kChannels; ++ch) {
            Voice& v = m.voices[ch];
            if (v.streamed && !v.paused) {
                // Synthesised here, this callback's frames only; one that does not loop ends after one pass.
                const size_t n = v.loop ? frames : std::min(frames, v.frames - std::min(v.frames, v.pos));
                m.streams[ch]->render(m.block.data(), n);
                const float gl = v.left * 32767.0f, gr = v.right * 32767.0f;
                for (size_t i = 0; i < n; ++i) {
                    m.mix[i * 2] += m.block[i * 2] * gl;
                    m.mix[i * 2 + 1] += m.block[i * 2 + 1] * gr;
                }
                v.pos += n;
                if (!v.loop && v.pos >= v.frames) v.streamed = false;  // ended: the channel is free again
                continue;
            }
            if (!v.chunk || v.paused) continue;
            const Chunk& c = *v.chunk;
            for (size_t f = 0; f < frames;) {
                if (v.pos >= c.frames) {
                    if (!v.loop || !c.frames) {
                        v.chunk = nullptr;  // ended: the channel is free again
                        break;
                    }
                    v.pos = 0;
                }
                const size_t n = std::min(frames - f, c.frames - v.pos);
                float* o = &m.mix[f * 2];
                if (c.channels == 2) {
                    const int16_t* s = c.pcm + v.pos * 2;
                    for (size_t i = 0; i < n; ++i) {
                        o[i * 2] += float(s[i * 2]) * v.left;
                        o[i * 2 + 1] += float(s[i * 2 + 1]) * v.right;
                    }
                } else {
                    const int16_t* s = c.pcm + v.pos;
                    for (size_t i = 0; i < n; ++i) {
                        o[i * 2] += float(s[i]) * v.left;
                        o[i * 2 + 1] += float(s[i]) * v.right;
                    }
                }
                f += n;
                v.pos += n;
            }
        }
        for (size_t f = 0; f < frames; ++f) {
            const float l = m.mix[f * 2] * kHeadroom, r = m.mix[f * 2 + 1] * kHeadroom;
            const float peak = std::max(std::fabs(l), std::fabs(r));
            const float want = peak > kCeiling ? kCeiling / peak : 1.0f;
            m.limiterGain = want < m.limiterGain ? want : m.limiterGain + (want - m.limiterGain) * kRelease;
            out[f * 2] = int16_t(softKnee(l * m.limiterGain));
            out[f * 2 + 1] = int16_t(softKnee(r * m.limiterGain));
        }
        if (m.tap) m.tap(m.tapUser, out, int(samples));
    }

    const Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip) {
        auto it = chunks.find(clip.get());
        if (it != chunks.end()) return &it->second;
        if (clip->samples.empty() || clip->channels < 1) return nullptr;
        Chunk c;
        c.clip = clip;
        if (clip->frequency == kRate && clip->channels <= 2) {
            // At the device rate a clip plays from its own samples (the chunk holds the clip, which
            // never changes once loaded): no second copy of a long WAV, nor of a mono effect.
            c.pcm = clip->samples.data();
            c.channels = clip->channels;
            c.frames = clip->frames();
        } else {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels), clip->frequency, AUDIO_S16SYS, 2, kRate) < 0) {
                Log::error("audio: cannot convert clip '" + clip->name + "': " + SDL_GetError());
                return nullptr;
            }
            const size_t bytes = clip->samples.size() * sizeof(int16_t);
            c.data.resize((bytes * size_t(cvt.len_mult) + 1) / 2);
            std::memcpy(c.data.data(), clip->samples.data(), bytes);
            cvt.buf = reinterpret_cast<Uint8*>(c.data.data());
            cvt.len = int(bytes);
            if (SDL_ConvertAudio(&cvt) != 0) {
                Log::error("audio: cannot convert clip '" + clip->name + "': " + SDL_GetError());
                return nullptr;
            }
            c.data.resize(size_t(cvt.len_cvt) / sizeof(int16_t));
            c.data.shrink_to_fit();  // the conversion needed len_mult times the room; it keeps len_cvt
            c.pcm = c.data.data();
            c.channels = 2;
            c.frames = c.data.size() / 2;
        }
        return &chunks.emplace(clip.get(), std::move(c)).first->second;
    }

    int channelOf(VoiceId v) const {
        if (!open || !v) return -1;
        int ch = int(v & ((1u << kChannelBits) - 1));
        const Voice& x = voices[size_t(ch)];
        return x.busy() && x.id == v ? ch : -1;
    }

    void startMaking(const std::shared_ptr<AudioClip>& clip) {
        if (clip->made() || making.count(clip.get())) return;
        auto job = std::make_shared<Job>();
        job->out.name = clip->name;
        job->make = clip->make;
        making.emplace(clip.get(), std::make_pair(clip, job));
        std::lock_guard lock(queue->m);
        queue->todo.push_back(job);
        if (queue->working) return;
        queue->working = true;
        std::thread([q = queue] {
            for (;;) {
                std::shared_ptr<Job> j;
                {
                    std::lock_guard l(q->m);
                    if (q->todo.empty()) {
                        q->working = false;
                        return;
                    }
                    j = std::move(q->todo.front());
                    q->todo.pop_front();
                }
                j->make(j->out);
                j->done.store(true, std::memory_order_release);
            }
        }).detach();
    }

    static void prepare(void* user, const std::shared_ptr<AudioClip>& clip) { static_cast<Impl*>(user)->startMaking(clip); }

    bool tryOpen() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = kBufferFrames;
        want.callback = &Impl::callback;
        want.userdata = this;
        // No changes allowed: SDL converts to what the hardware takes, the callback always sees this.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        mix.assign(size_t(std::max<int>(have.samples, kBufferFrames)) * 2, 0.0f);
        block.assign(mix.size(), 0.0f);
        return true;
    }
};

namespace {

// Balance: the far side fades, the near side stays full.
void setLevel(SdlAudioBackend::Impl& m, int ch, float volume, float pan) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto& v = m.voices[size_t(ch)];
    v.left = volume * (pan > 0 ? 1 - pan : 1);
    v.right = volume * (pan < 0 ? 1 + pan : 1);
}

// Why nothing here can play, or "" when a sound server or card may be there. SDL tries its real
// drivers first otherwise, which costs about 100 ms on such a machine (leaving the failed ALSA
// driver waits out its hot-plug thread's sleep). A driver asked for by name is always tried.
std::string nothingToPlayOn() {
    if (const char* d = SDL_GetHint(SDL_HINT_AUDIODRIVER); d && *d) return "";
    for (const char* v : {"PULSE_SERVER", "PIPEWIRE_REMOTE", "JACK_DEFAULT_SERVER", "AUDIODEV"})
        if (const char* e = std::getenv(v); e && *e) return "";
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = run && *run ? run : "/run/user/" + std::to_string(getuid());
    for (const std::string& p : {runtime + "/pulse/native", runtime + "/pipewire-0", std::string("/run/pulse/native"),
                                 std::string("/var/run/pulse/native"), std::string("/dev/snd"), std::string("/dev/dsp")})
        if (access(p.c_str(), F_OK) == 0) return "";
    return "no sound server or sound card";
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {}
SdlAudioBackend::~SdlAudioBackend() { close(); }

bool SdlAudioBackend::open() {
    Impl& m = *impl_;
    if (m.open) return true;
    std::string why = nothingToPlayOn();
    if (!why.empty() || !m.tryOpen()) {
        if (why.empty()) why = SDL_GetError();
        // The hint must override: an SDL_AUDIODRIVER variable would win over a normal one.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!m.tryOpen()) {
            Log::error(std::string("audio: cannot open even the silent driver: ") + SDL_GetError());
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            return false;
        }
        m.fallback = true;
        Log::info("audio: no sound device (" + why + "), running silent");
    }
    m.voices.fill({});
    m.open = true;
    setClipPreparer(&Impl::prepare, &m);  // effects loaded from now on are made before they play
    SDL_PauseAudioDevice(m.device, 0);
    return true;
}

void SdlAudioBackend::close() {
    Impl& m = *impl_;
    if (!m.open) return;
    if (&Audio::backend() == this) Audio::setBackend(nullptr);
    setClipPreparer(nullptr, nullptr);
    SDL_CloseAudioDevice(m.device);  // the callback has run for the last time when this returns
    m.device = 0;
    m.voices.fill({});
    for (auto& s : m.streams) s.reset();
    m.chunks.clear();
    m.making.clear();  // the worker still making keeps its own job
    {
        std::lock_guard lock(m.queue->m);
        m.queue->todo.clear();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m.fallback) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    m.open = m.fallback = false;
}

bool SdlAudioBackend::isOpen() const { return impl_->open; }

size_t SdlAudioBackend::copiedBytes() const {
    size_t n = 0;
    for (const auto& [clip, c] : impl_->chunks) n += c.data.size() * sizeof(int16_t);
    return n;
}
bool SdlAudioBackend::silentFallback() const { return impl_->fallback; }

void SdlAudioBackend::setPostMix(PostMix fn, void* user) {
    Impl& m = *impl_;
    if (m.device) SDL_LockAudioDevice(m.device);
    m.tap = fn;
    m.tapUser = user;
    if (m.device) SDL_UnlockAudioDevice(m.device);
}

bool SdlAudioBackend::voicePlaying(VoiceId v) const {
    const Impl& m = *impl_;
    if (!m.open) return false;
    SDL_LockAudioDevice(m.device);
    const bool on = m.channelOf(v) >= 0;
    SDL_UnlockAudioDevice(m.device);
    return on;
}

VoiceId SdlAudioBackend::play(const std::shared_ptr<AudioClip>& clip, float volume, float pan, bool loop) {
    Impl& m = *impl_;
    if (!m.open || !clip) return 0;
    const Impl::Chunk* chunk = nullptr;
    std::unique_ptr<ClipStream> stream;  // opened here, off the device's lock
    if (clip->streamed()) {
        if (!(stream = clip->openStream(*clip))) return 0;
    } else if (clip->made()) {
        chunk = m.chunkFor(clip);
        if (!chunk) return 0;
    } else {
        m.startMaking(clip);  // the voice waits for it (an effect not made yet: a few ms)
    }
    SDL_LockAudioDevice(m.device);
    int ch = kMusicChannel;  // one music at a time: a new one takes the channel
    if (!clip->music) {
        ch = -1;
        for (int i = 1; i < kChannels && ch < 0; ++i)
            if (!m.voices[size_t(i)].busy()) ch = i;
        if (ch < 0) {  // all busy: the oldest sound gives way
            ch = 1;
            for (int i = 2; i < kChannels; ++i)
                if (m.voices[size_t(i)].started < m.voices[size_t(ch)].started) ch = i;
        }
    }
    if (++m.serial >= (1u << (32 - kChannelBits))) m.serial = 1;
    const VoiceId id = (VoiceId(m.serial) << kChannelBits) | VoiceId(ch);
    Impl::Voice& v = m.voices[size_t(ch)];
    v = {};
    v.chunk = chunk;
    v.streamed = stream != nullptr;
    v.waiting = chunk || stream ? nullptr : clip.get();
    v.frames = clip->frames();
    v.loop = loop;
    std::swap(m.streams[size_t(ch)], stream);  // the channel's last stream is freed below, unlocked
    v.id = id;
    v.started = ++m.starts;
    setLevel(m, ch, volume, pan);  // before it starts, so no buffer plays at another level
    SDL_UnlockAudioDevice(m.device);
    return id;
}

void SdlAudioBackend::update() {
    Impl& m = *impl_;
    for (auto it = m.making.begin(); it != m.making.end();) {
        if (!it->second.second->done.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        const std::shared_ptr<AudioClip> clip = it->second.first;
        const std::shared_ptr<Impl::Job> held = it->second.second;
        Impl::Job& job = *held;
        it = m.making.erase(it);
        clip->frequency = job.out.frequency;
        clip->channels = job.out.channels;
        clip->samples = std::move(job.out.samples);
        if (!clip->made()) {
            Log::error("audio: clip '" + clip->name + "' could not be made");
            continue;
        }
        const Impl::Chunk* chunk = m.open ? m.chunkFor(clip) : nullptr;
        if (!chunk) continue;
        SDL_LockAudioDevice(m.device);
        for (Impl::Voice& v : m.voices)
            if (v.waiting == clip.get()) {
                v.chunk = chunk;
                v.waiting = nullptr;
                v.pos = 0;
            }
        SDL_UnlockAudioDevice(m.device);
    }
}

void SdlAudioBackend::stop(VoiceId id) {
    Impl& m = *impl_;
    if (!m.open) return;
    std::unique_ptr<ClipStream> ended;  // freed once the device's lock is let go
    SDL_LockAudioDevice(m.device);
    if (int ch = m.channelOf(id); ch >= 0) {
        m.voices[size_t(ch)] = {};
        std::swap(ended, m.streams[size_t(ch)]);
    }
    SDL_UnlockAudioDevice(m.device);
}

void SdlAudioBackend::setPaused(VoiceId id, bool paused) {
    Impl& m = *impl_;
    if (!m.open) return;
    SDL_LockAudioDevice(m.device);
    if (int ch = m.channelOf(id); ch >= 0) m.voices[size_t(ch)].paused = paused;
    SDL_UnlockAudioDevice(m.device);
}

void SdlAudioBackend::setVolume(VoiceId id, float volume, float pan) {
    Impl& m = *impl_;
    if (!m.open) return;
    SDL_LockAudioDevice(m.device);
    if (int ch = m.channelOf(id); ch >= 0) setLevel(m, ch, volume, pan);
    SDL_UnlockAudioDevice(m.device);
}

}  // namespace rt
