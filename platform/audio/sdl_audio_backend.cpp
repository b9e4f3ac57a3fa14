// SDL2_mixer backend: clips become mixer chunks in the device format on first use.
#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"

namespace rt {
namespace {

constexpr int kChannels = 32;  // mixer channels: 0 for music, 1..31 for effects
constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;
constexpr int kChannelBits = 5;  // a voice id is (serial << 5) | channel
constexpr int kBufferFrames = 1024;  // about 23 ms of latency at 44.1 kHz

bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void applyLevel(int ch, float volume, float pan) {
    Mix_Volume(ch, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Balance: the far side fades, the near side stays full; 255/255 removes the effect.
    Uint8 left = Uint8(pan > 0 ? 255 * (1 - pan) : 255);
    Uint8 right = Uint8(pan < 0 ? 255 * (1 + pan) : 255);
    Mix_SetPanning(ch, left, right);
}

}  // namespace

struct SdlAudioBackend::Impl {
    struct Chunk {
        std::shared_ptr<AudioClip> clip;  // held so the key address cannot be reused
        std::vector<Uint8> data;          // the converted copy (empty when the clip is in the device format); the chunk only points at it
        Mix_Chunk* chunk = nullptr;
    };
    bool open = false, fallback = false;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    std::unordered_map<const AudioClip*, Chunk> chunks;
    std::array<VoiceId, kChannels> voiceOn{};
    uint32_t serial = 0;

    Mix_Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip) {
        auto it = chunks.find(clip.get());
        if (it != chunks.end()) return it->second.chunk;
        if (clip->samples.empty() || clip->channels < 1) return nullptr;
        SDL_AudioCVT cvt;
        int r = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels), clip->frequency, format, Uint8(channels), freq);
        if (r < 0) {
            Log::error("audio: cannot convert clip '" + clip->name + "': " + SDL_GetError());
            return nullptr;
        }
        Chunk c;
        c.clip = clip;
        size_t bytes = clip->samples.size() * sizeof(int16_t);
        // A clip already in the device format plays from its own samples (the chunk holds the
        // clip, which never changes once loaded): no second copy of a 5 MB music loop.
        Uint8* pcm = reinterpret_cast<Uint8*>(clip->samples.data());
        if (r) {
            c.data.resize(bytes * size_t(cvt.len_mult));
            std::memcpy(c.data.data(), clip->samples.data(), bytes);
            cvt.buf = c.data.data();
            cvt.len = int(bytes);
            if (SDL_ConvertAudio(&cvt) != 0) {
                Log::error("audio: cannot convert clip '" + clip->name + "': " + SDL_GetError());
                return nullptr;
            }
            c.data.resize(size_t(cvt.len_cvt));
            c.data.shrink_to_fit();  // the conversion needed len_mult times the room; it keeps len_cvt
            pcm = c.data.data();
            bytes = c.data.size();
        }
        c.chunk = Mix_QuickLoad_RAW(pcm, Uint32(bytes));
        if (!c.chunk) {
            Log::error("audio: cannot make a mixer chunk for '" + clip->name + "': " + Mix_GetError());
            return nullptr;
        }
        return chunks.emplace(clip.get(), std::move(c)).first->second.chunk;
    }

    int channelOf(VoiceId v) const {
        if (!open || !v) return -1;
        int ch = int(v & ((1u << kChannelBits) - 1));
        return voiceOn[size_t(ch)] == v ? ch : -1;
    }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {}
SdlAudioBackend::~SdlAudioBackend() { close(); }

bool SdlAudioBackend::open() {
    Impl& m = *impl_;
    if (m.open) return true;
    if (!tryOpen()) {
        std::string why = SDL_GetError();
        // The hint must override: an SDL_AUDIODRIVER variable would win over a normal one.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!tryOpen()) {
            Log::error(std::string("audio: cannot open even the silent driver: ") + SDL_GetError());
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            return false;
        }
        m.fallback = true;
        Log::info("audio: no sound device (" + why + "), running silent");
    }
    Mix_QuerySpec(&m.freq, &m.format, &m.channels);
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // Mix_PlayChannel(-1) never takes the music channel
    Mix_GroupChannels(1, kChannels - 1, kEffectGroup);
    m.voiceOn.fill(0);
    m.open = true;
    return true;
}

void SdlAudioBackend::close() {
    Impl& m = *impl_;
    if (!m.open) return;
    if (&Audio::backend() == this) Audio::setBackend(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : m.chunks) Mix_FreeChunk(c.chunk);  // the data is ours, freed with the map
    m.chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m.fallback) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    m.open = m.fallback = false;
    m.voiceOn.fill(0);
}

bool SdlAudioBackend::isOpen() const { return impl_->open; }

size_t SdlAudioBackend::copiedBytes() const {
    size_t n = 0;
    for (const auto& [clip, c] : impl_->chunks) n += c.data.size();
    return n;
}
bool SdlAudioBackend::silentFallback() const { return impl_->fallback; }

bool SdlAudioBackend::voicePlaying(VoiceId v) const {
    int ch = impl_->channelOf(v);
    return ch >= 0 && Mix_Playing(ch);
}

VoiceId SdlAudioBackend::play(const std::shared_ptr<AudioClip>& clip, float volume, float pan, bool loop) {
    Impl& m = *impl_;
    if (!m.open || !clip) return 0;
    Mix_Chunk* chunk = m.chunkFor(clip);
    if (!chunk) return 0;
    int ch = kMusicChannel;
    if (!clip->music) {
        ch = Mix_GroupAvailable(kEffectGroup);
        if (ch < 0) ch = Mix_GroupOldest(kEffectGroup);  // all busy: the oldest sound gives way
        if (ch < 0) return 0;
    }
    Mix_HaltChannel(ch);
    applyLevel(ch, volume, pan);  // before it starts, so no buffer plays at the old level
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::warning(std::string("audio: cannot play '") + clip->name + "': " + Mix_GetError());
        return 0;
    }
    if (++m.serial >= (1u << (32 - kChannelBits))) m.serial = 1;
    VoiceId v = (VoiceId(m.serial) << kChannelBits) | VoiceId(ch);
    m.voiceOn[size_t(ch)] = v;
    return v;
}

void SdlAudioBackend::stop(VoiceId v) {
    int ch = impl_->channelOf(v);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    impl_->voiceOn[size_t(ch)] = 0;
}

void SdlAudioBackend::setPaused(VoiceId v, bool paused) {
    int ch = impl_->channelOf(v);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
}

void SdlAudioBackend::setVolume(VoiceId v, float volume, float pan) {
    int ch = impl_->channelOf(v);
    if (ch >= 0) applyLevel(ch, volume, pan);
}

}  // namespace rt
