// The SDL audio backend and its mixer on SDL's dummy driver (no sound card needed): opening, the
// fallback when there is no device, voices ending on the mixer's clock, the music channel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/audio/synth.h"
#include "gameplay/GameSounds.h"
#include "platform/core/log.h"

using namespace rt;

namespace {

size_t fallbackLines(uint64_t since) {
    size_t n = 0;
    for (auto& l : Log::since(since)) n += l.text.rfind("audio: no sound device", 0) == 0;
    return n;
}

std::shared_ptr<AudioClip> tone(const char* name, float seconds, bool music = false) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->music = music;
    c->frequency = 22050;  // not the device rate: the backend converts
    c->samples.resize(size_t(seconds * c->frequency));
    for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = int16_t(8000 * std::sin(i * 0.1));
    return c;
}

bool waitUntil(const std::function<bool()>& cond, int ms) {
    for (int t = 0; t < ms; t += 10) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
}

// What the device was given, gathered on its thread (up to `limit` samples).
struct Tap {
    std::mutex m;
    std::vector<int16_t> heard;
    size_t limit = SIZE_MAX;
    static void gather(void* u, const int16_t* s16, int count) {
        auto* t = static_cast<Tap*>(u);
        std::lock_guard lock(t->m);
        if (t->heard.size() < t->limit) t->heard.insert(t->heard.end(), s16, s16 + count);
    }
};

struct SdlAudio : ::testing::Test {
    SdlAudioBackend sdl;
    SdlAudio() {
        registerGameSounds();
        Log::setStderr(false);
        Log::clear();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~SdlAudio() override {
        sdl.close();
        unsetenv("SDL_AUDIODRIVER");
        Log::setStderr(true);
    }
};

}  // namespace

TEST_F(SdlAudio, OpensTheDummyDriverQuietlyAndVoicesEndOnTheMixerClock) {
    uint64_t seq = Log::nextSeq();
    ASSERT_TRUE(sdl.open());
    EXPECT_FALSE(sdl.silentFallback());
    EXPECT_EQ(fallbackLines(seq), 0u);
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");

    VoiceId held = sdl.play(tone("long", 5), 1, 0, false);
    VoiceId brief = sdl.play(tone("brief", 0.05f), 0.5f, -0.5f, false);
    ASSERT_NE(held, 0u);
    ASSERT_NE(brief, 0u);
    EXPECT_TRUE(sdl.voicePlaying(held));
    EXPECT_TRUE(waitUntil([&] { return !sdl.voicePlaying(brief); }, 2000)) << "a 50 ms clip ends by itself";
    sdl.setPaused(held, true);
    sdl.setVolume(held, 0.2f, 0.3f);
    EXPECT_TRUE(sdl.voicePlaying(held)) << "paused voices still hold their channel";
    sdl.stop(held);
    EXPECT_FALSE(sdl.voicePlaying(held));
    sdl.stop(held);  // a stale voice is ignored
}

TEST_F(SdlAudio, WithoutADeviceFallsBackToSilenceWithOneLogLine) {
    std::vector<const char*> drivers = {"no_such_driver"};
    if (access("/dev/snd", F_OK) != 0) drivers.push_back("alsa");  // a machine without a sound card
    for (const char* d : drivers) {
        SCOPED_TRACE(d);
        setenv("SDL_AUDIODRIVER", d, 1);
        uint64_t seq = Log::nextSeq();
        ASSERT_TRUE(sdl.open());
        EXPECT_TRUE(sdl.silentFallback());
        EXPECT_EQ(fallbackLines(seq), 1u);
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        VoiceId v = sdl.play(tone("t", 1), 1, 0, false);
        EXPECT_TRUE(sdl.voicePlaying(v)) << "the mixer runs on the silent driver";
        sdl.close();
        EXPECT_EQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), std::string(d)) << "the override is dropped on close";
    }
}

TEST_F(SdlAudio, WithNoSoundServerOrCardTheSilentDriverOpensWithoutTryingTheOthers) {
    if (access("/dev/snd", F_OK) == 0 || access("/dev/dsp", F_OK) == 0) GTEST_SKIP() << "this machine has a sound card";
    // No driver named, no server reachable: straight to silence, told once, saying why.
    const std::string runtime = ::testing::TempDir() + "rt_no_sound_" + std::to_string(getpid());
    std::filesystem::create_directories(runtime);
    const char* keep[] = {"XDG_RUNTIME_DIR", "PULSE_SERVER", "PIPEWIRE_REMOTE", "JACK_DEFAULT_SERVER", "AUDIODEV"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : keep)
        if (const char* e = getenv(v)) saved.emplace_back(v, e);
    for (const char* v : keep) unsetenv(v);
    unsetenv("SDL_AUDIODRIVER");
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    uint64_t seq = Log::nextSeq();
    const bool opened = sdl.open();
    for (const char* v : keep) unsetenv(v);
    for (auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
    std::filesystem::remove_all(runtime);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(sdl.silentFallback());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_EQ(fallbackLines(seq), 1u);
    EXPECT_TRUE(Log::contains("audio: no sound device (no sound server or sound card), running silent"));
    EXPECT_NE(sdl.play(tone("t", 1), 1, 0, false), 0u) << "the mixer runs on the silent driver";
}

TEST_F(SdlAudio, MusicKeepsItsChannelWhileEffectsStealTheOldest) {
    ASSERT_TRUE(sdl.open());
    VoiceId music = sdl.play(tone("music/x", 2, true), 1, 0, true);
    std::vector<VoiceId> fx;
    for (int i = 0; i < 40; ++i) fx.push_back(sdl.play(tone("fx", 2), 1, 0, false));
    EXPECT_TRUE(sdl.voicePlaying(music));
    for (VoiceId v : fx) EXPECT_NE(v, 0u);
    EXPECT_FALSE(sdl.voicePlaying(fx.front())) << "the oldest effect gave way";
    EXPECT_TRUE(sdl.voicePlaying(fx.back()));
    VoiceId next = sdl.play(tone("music/y", 2, true), 1, 0, true);
    EXPECT_FALSE(sdl.voicePlaying(music)) << "one music at a time";
    EXPECT_TRUE(sdl.voicePlaying(next));
}

TEST_F(SdlAudio, ServesTheAudioServiceAndHandsBackOnClose) {
    ASSERT_TRUE(sdl.open());
    Audio::setBackend(&sdl);
    auto clip = std::make_shared<AudioClip>();
    ASSERT_TRUE(synth::synthesize("sfx/button", *clip));
    Audio::playClipAtPoint(clip, {0, 0, 0}, 1);
    sdl.close();
    EXPECT_NE(&Audio::backend(), static_cast<AudioBackend*>(&sdl));
    Audio::reset();  // stopping its voices now reaches the silent backend, not a closed mixer
}

TEST_F(SdlAudio, AClipInTheDeviceFormatPlaysFromItsOwnSamples) {
    ASSERT_TRUE(sdl.open());
    // 44.1 kHz stereo, as the synthesiser makes music: no copy, and the mixer hears exactly it,
    // brought down by the master bus's headroom (these levels are below its limiter and knee).
    auto stereo = std::make_shared<AudioClip>();
    stereo->name = "music/in-place";
    stereo->music = true;
    stereo->channels = 2;
    stereo->samples.resize(2 * 44100);
    for (size_t i = 0; i < stereo->samples.size(); ++i) stereo->samples[i] = int16_t(3000 + 2000 * std::sin(double(i) * 0.01) + (i % 2) * 500);
    Tap tap;
    tap.limit = 44100;
    sdl.setPostMix(Tap::gather, &tap);
    VoiceId v = sdl.play(stereo, 1, 0, false);
    ASSERT_NE(v, 0u);
    EXPECT_EQ(sdl.copiedBytes(), 0u);
    EXPECT_TRUE(waitUntil([&] { std::lock_guard lock(tap.m); return tap.heard.size() >= 44100; }, 3000));
    {
        std::lock_guard lock(tap.m);
        auto first = std::find_if(tap.heard.begin(), tap.heard.end(), [](int16_t x) { return x != 0; });
        size_t at = size_t(first - tap.heard.begin()), n = std::min<size_t>(tap.heard.size() - at, 4000);
        ASSERT_GT(n, 1000u) << "the clip was heard";
        EXPECT_TRUE(std::equal(tap.heard.begin() + long(at), tap.heard.begin() + long(at + n), stereo->samples.begin(),
                               [](int16_t out, int16_t in) { return out == int16_t(float(in) * SdlAudioBackend::kHeadroom); }));
    }
    // A mono clip at the device rate plays from its own samples too, levelled and panned on
    // the way out: half volume, panned half left, the right side fades to a quarter.
    auto mono44 = std::make_shared<AudioClip>();
    mono44->name = "mono";
    mono44->samples.assign(44100, 4000);
    sdl.stop(v);  // from here on the device hears only the mono clip
    {
        std::lock_guard lock(tap.m);
        tap.heard.clear();
    }
    ASSERT_NE(sdl.play(mono44, 0.5f, -0.5f, false), 0u);
    EXPECT_EQ(sdl.copiedBytes(), 0u);
    auto firstSound = [&] { return std::find_if(tap.heard.begin(), tap.heard.end(), [](int16_t x) { return x != 0; }); };
    EXPECT_TRUE(waitUntil([&] { std::lock_guard lock(tap.m); return firstSound() + 1 < tap.heard.end(); }, 3000));
    {
        std::lock_guard lock(tap.m);
        auto at = firstSound();
        ASSERT_TRUE(at + 1 < tap.heard.end()) << "the mono clip was heard";
        EXPECT_EQ((at - tap.heard.begin()) % 2, 0) << "the near side, left, first";
        EXPECT_EQ(at[0], int16_t(2000 * SdlAudioBackend::kHeadroom)) << "the near side at half volume";
        EXPECT_EQ(at[1], int16_t(1000 * SdlAudioBackend::kHeadroom)) << "the far side at half of that";
    }
    sdl.setPostMix(nullptr, nullptr);
    // A clip in another format is converted once and the copy kept at its converted size.
    auto mono = tone("converted", 1);  // 22.05 kHz mono: twice the rate and twice the channels
    ASSERT_NE(sdl.play(mono, 1, 0, false), 0u);
    ASSERT_NE(sdl.play(mono, 1, 0, false), 0u);
    double expected = 4.0 * double(mono->samples.size() * sizeof(int16_t));
    EXPECT_NEAR(double(sdl.copiedBytes()), expected, expected * 0.02);
}

// A fight as the mixer hears it: loud music and a burst of blows and gun hits on top, every
// 100 ms for a second and a half, captured on the way out of the dummy device. Nothing reaches
// full scale, and the blows still stand out over the music.
TEST_F(SdlAudio, AFightOverTheMusicNeverReachesFullScale) {
    ASSERT_TRUE(sdl.open());
    auto music = std::make_shared<AudioClip>();
    music->name = "music/loud";
    music->music = true;
    music->channels = 2;
    music->samples.resize(2 * 44100);
    for (size_t i = 0; i < music->samples.size(); ++i) music->samples[i] = int16_t(30000 * std::sin(double(i / 2) * 0.05));
    std::vector<std::shared_ptr<AudioClip>> blows;
    for (const char* n : {"sfx/punch1", "sfx/punch2", "sfx/punch3", "sfx/kick", "sfx/hit", "sfx/gunhit"}) {
        blows.push_back(std::make_shared<AudioClip>());
        ASSERT_TRUE(synth::synthesize(n, *blows.back())) << n;
    }
    Tap tap;
    sdl.setPostMix(Tap::gather, &tap);
    ASSERT_NE(sdl.play(music, 0.6f, 0, true), 0u);
    for (int burst = 0; burst < 15; ++burst) {
        for (auto& b : blows) sdl.play(b, 1.0f, burst % 2 ? 0.3f : -0.3f, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    sdl.setPostMix(nullptr, nullptr);
    std::lock_guard lock(tap.m);
    ASSERT_GT(tap.heard.size(), 44100u) << "about a second was heard";
    int peak = 0;
    size_t atFull = 0;
    for (int16_t s : tap.heard) {
        peak = std::max(peak, std::abs(int(s)));
        atFull += s >= 32767 || s <= -32767;
    }
    EXPECT_EQ(atFull, 0u);
    EXPECT_LT(peak, 30000) << "the limiter holds the peaks under full scale";
    EXPECT_GT(peak, 20000) << "and the fight is loud";
    std::printf("a fight through the mixer: peak %d of 32767, %zu samples heard\n", peak, tap.heard.size());
}

TEST_F(SdlAudio, ASongStreamsFromTheFirstCallbackAsItsScoreSoundsOffline) {
    std::string err;
    auto clip = loadAudioClip("music/menu", err);
    ASSERT_TRUE(clip) << err;
    ASSERT_TRUE(clip->streamed());
    ASSERT_TRUE(sdl.open());
    // Half volume keeps the master bus under its limiter and knee: the device hears the stream
    // exactly, brought down by the headroom.
    Tap tap;
    tap.limit = 2 * 44100;
    sdl.setPostMix(Tap::gather, &tap);
    VoiceId v = sdl.play(clip, 0.5f, 0, true);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(waitUntil([&] { std::lock_guard lock(tap.m); return tap.heard.size() >= tap.limit; }, 5000));
    sdl.setPostMix(nullptr, nullptr);
    EXPECT_TRUE(sdl.voicePlaying(v));
    EXPECT_EQ(sdl.copiedBytes(), 0u);
    EXPECT_TRUE(clip->samples.empty()) << "never made whole";

    auto offline = synth::openSong("music/menu");
    std::vector<float> score(2 * 44100);
    offline->render(score.data(), score.size() / 2);
    std::vector<int16_t> expected(score.size());
    for (size_t i = 0; i < score.size(); ++i) expected[i] = int16_t(score[i] * (0.5f * 32767.0f) * SdlAudioBackend::kHeadroom);
    std::lock_guard lock(tap.m);
    auto firstHeard = std::find_if(tap.heard.begin(), tap.heard.end(), [](int16_t x) { return x != 0; });
    auto firstScored = std::find_if(expected.begin(), expected.end(), [](int16_t x) { return x != 0; });
    ASSERT_NE(firstHeard, tap.heard.end()) << "the song was heard";
    EXPECT_LT(firstHeard - tap.heard.begin(), 4 * 1024 * 2) << "within a few callbacks of the play";
    const size_t n = std::min<size_t>(size_t(tap.heard.end() - firstHeard), size_t(expected.end() - firstScored));
    ASSERT_GT(n, 44100u);
    size_t off = 0;
    for (size_t i = 0; i < n; ++i) off += std::abs(int(firstHeard[long(i)]) - int(firstScored[long(i)])) > 1;
    EXPECT_EQ(off, 0u) << "the device hears the score, sample for sample";
    sdl.stop(v);
    EXPECT_FALSE(sdl.voicePlaying(v));
}

TEST_F(SdlAudio, AnEffectLoadedWithTheDeviceOpenIsMadeOnItsWorkerAndAnEarlyPlayWaitsForIt) {
    ASSERT_TRUE(sdl.open());
    std::string err;
    auto clip = loadAudioClip("sfx/explosion", err);  // the worker starts on it now
    ASSERT_TRUE(clip) << err;
    VoiceId v = sdl.play(clip, 1, 0, false);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(sdl.voicePlaying(v)) << "waiting for its samples counts as playing";
    VoiceId other = sdl.play(tone("fx", 1), 1, 0, false);
    EXPECT_TRUE(sdl.voicePlaying(v)) << "a voice that waits keeps its channel";
    sdl.stop(other);
    EXPECT_TRUE(waitUntil([&] { sdl.update(); return clip->made(); }, 20000));
    AudioClip direct;
    ASSERT_TRUE(synth::synthesize("sfx/explosion", direct));
    EXPECT_EQ(clip->samples, direct.samples);
    EXPECT_TRUE(sdl.voicePlaying(v));
    sdl.close();
    auto later = loadAudioClip("sfx/gunshot", err);
    ASSERT_TRUE(later) << err;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(later->made()) << "with no device open nothing is made";
}
