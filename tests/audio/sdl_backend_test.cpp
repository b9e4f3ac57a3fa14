// The SDL2_mixer backend on SDL's dummy driver (no sound card needed): opening, the
// fallback when there is no device, voices ending on the mixer's clock, the music channel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include "platform/audio/audio.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/audio/synth.h"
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

struct SdlAudio : ::testing::Test {
    SdlAudioBackend sdl;
    SdlAudio() {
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
