// The synthesised clips, WAV decoding and the clip loader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "fixtures.h"
#include "gameplay/GameSounds.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/synth.h"
#include "platform/audio/synth_song.h"
#include "platform/audio/wav.h"
#include "platform/core/log.h"
#include "platform/files/files.h"

using namespace rt;

namespace {

// Levels are fractions of 16-bit full scale, taken from the first channel alone.
struct Measure {
    float peak = 0, rms = 0, lowShare = 0;  // lowShare: energy share below about 200 Hz
};

// Needs a clip with at least one frame that isn't silent: both results are quotients, and 0/0
// would give NaN, which fails the comparisons its callers make.
Measure measure(const AudioClip& c) {
    Measure m;
    double sum = 0, low = 0, z1 = 0, z2 = 0;
    // The smoothing factor follows the clip's own rate, so the corner stays at 200 Hz; at 44100 Hz
    // it is about 0.028.
    const double a = 1 - std::exp(-2 * 3.14159265 * 200 / c.frequency);
    for (size_t i = 0; i < c.frames(); ++i) {
        // Samples are interleaved, so the stride is the channel count. Dividing by 32768 maps
        // -32768 to exactly -1 and 32767 to just under 1.
        double x = c.samples[i * size_t(c.channels)] / 32768.0;
        m.peak = std::max(m.peak, float(std::fabs(x)));
        sum += x * x;
        z1 += a * (x - z1);  // two one-pole low-passes: a gentle 12 dB/octave split
        z2 += a * (z1 - z2);
        low += z2 * z2;
    }
    m.rms = float(std::sqrt(sum / double(c.frames())));
    m.lowShare = float(low / sum);
    return m;
}

// The constructor runs for each test, so registering has to be repeatable: in a shared process, a
// repeat that added entries would break the clip count checked below.
struct Synth : ::testing::Test {
    Synth() { registerGameSounds(); }
};

}  // namespace

TEST_F(Synth, EveryClipIsAudibleBoundedAndOfItsLength) {
    struct Case { float minSec, maxSec; int channels; };
    const std::map<std::string, Case> cases = {
        {"sfx/punch1", {0.2f, 0.5f, 1}},   {"sfx/punch2", {0.2f, 0.5f, 1}}, {"sfx/punch3", {0.2f, 0.5f, 1}},
        {"sfx/kick", {0.3f, 0.6f, 1}},     {"sfx/hit", {0.1f, 0.4f, 1}},    {"sfx/gunshot", {0.4f, 1.2f, 1}},
        {"sfx/gunhit", {0.1f, 0.5f, 1}},   {"sfx/explosion", {2.0f, 4.0f, 1}}, {"sfx/fire", {2.0f, 8.0f, 1}},
        {"sfx/button", {0.03f, 0.2f, 1}},  {"sfx/success", {1.0f, 2.5f, 1}}, {"sfx/fail", {1.0f, 2.5f, 1}},
        {"sfx/footstep", {0.05f, 0.3f, 1}}, {"sfx/whoosh", {0.2f, 0.8f, 1}}, {"sfx/transform", {1.5f, 3.0f, 1}},
        {"music/level", {16, 30.5f, 2}},   {"music/menu", {16, 30.5f, 2}},
    };
    // The loop below walks the registered clips, so it can't notice a row whose clip is gone;
    // comparing the sizes does.
    EXPECT_EQ(synth::clips().size(), cases.size()) << "every clip has a row here";
    for (const auto& info : synth::clips()) {
        SCOPED_TRACE(info.name);
        auto it = cases.find(info.name);
        // Has to stop the test, since the row is dereferenced below. It also catches a renamed
        // clip, which leaves the sizes equal.
        ASSERT_NE(it, cases.end());
        AudioClip c;
        ASSERT_TRUE(synth::synthesize(info.name, c));
        EXPECT_EQ(c.name, info.name);
        // The loader reports this length for clips that have no samples yet, so the two must agree
        // to the frame.
        EXPECT_EQ(c.frames(), synth::framesOf(info.name)) << "the length it was known by before it was made";
        EXPECT_EQ(c.frequency, synth::kRate);
        EXPECT_EQ(c.channels, it->second.channels);
        EXPECT_EQ(c.music, std::string(info.name).starts_with("music/"));
        EXPECT_GE(c.length(), it->second.minSec);
        EXPECT_LE(c.length(), it->second.maxSec);
        Measure m = measure(c);
        EXPECT_GT(m.peak, 0.3f);
        EXPECT_LT(m.peak, 0.95f) << "headroom, no clipping";
        EXPECT_GT(m.rms, 0.02f);
    }
}

// Compares the share of energy that gets through the low-pass in measure(). A bound of 0 or 1
// leaves that side open: a blow needs at least 0.3, while a button may have at most 0.05.
TEST_F(Synth, HeavyBlowsAreLowAndInterfaceSoundsAreNot) {
    struct Case { const char* name; float minLow, maxLow; };
    for (Case c : {Case{"sfx/punch1", 0.3f, 1}, Case{"sfx/punch2", 0.3f, 1}, Case{"sfx/kick", 0.3f, 1},
                   Case{"sfx/explosion", 0.3f, 1}, Case{"sfx/button", 0, 0.05f}, Case{"sfx/success", 0, 0.05f},
                   Case{"sfx/whoosh", 0, 0.15f}}) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        ASSERT_TRUE(synth::synthesize(c.name, clip));
        float low = measure(clip).lowShare;
        EXPECT_GE(low, c.minLow);
        EXPECT_LE(low, c.maxLow);
    }
}

// When a clip loops, its last frame is followed by its first. That jump must be no larger than the
// steps found inside the clip, or it would be heard as a click. Each channel is judged by itself.
TEST_F(Synth, LoopsJoinWithoutASeam) {
    for (const auto& info : synth::clips()) {
        if (!info.loop) continue;
        SCOPED_TRACE(info.name);
        AudioClip c;
        ASSERT_TRUE(synth::synthesize(info.name, c));
        for (int ch = 0; ch < c.channels; ++ch) {
            auto at = [&](size_t i) { return int(c.samples[i * size_t(c.channels) + size_t(ch)]); };
            std::vector<int> steps;
            for (size_t i = 1; i < c.frames(); ++i) steps.push_back(std::abs(at(i) - at(i - 1)));
            // Takes the 99.9th percentile rather than the maximum, so a few sharp attacks can't
            // excuse a bad seam. A full sort isn't needed, as one position is read: 44100 steps
            // give index 44055, with 44 steps ranked above it.
            std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
            int typicalMax = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::abs(at(0) - at(c.frames() - 1)), typicalMax) << "channel " << ch;
        }
    }
}

// The drive a score states is what its mix needs: a score changed without it would come out
// louder or softer than the mix was balanced for (or hit the clipper hard).
TEST_F(Synth, EachSongStatesTheDriveItsMixNeeds) {
    for (const auto& info : synth::clips()) {
        if (!info.song) continue;
        SCOPED_TRACE(info.name);
        auto song = synth::song(info.name);
        ASSERT_TRUE(song);
        // The tolerance is 2% of the target, so the product may lie between 1.176 and 1.224. A mix
        // peaking at 2.0 would have to state a drive of about 0.6.
        EXPECT_NEAR(song->drive * synth::mixPeak(*song), 1.2f, 0.024f);
    }
}

// Near misses matter most here: a prefix shared by real clips, a bare folder and a real name in
// capitals must fail, so lookup is by exact, case-sensitive name.
TEST_F(Synth, UnknownNamesAreNotMade) {
    AudioClip c;
    for (const char* n : {"sfx/nope", "", "music/", "sfx/punch", "SFX/PUNCH1"}) EXPECT_FALSE(synth::synthesize(n, c)) << n;
}

// ---- WAV ------------------------------------------------------------------

namespace {

// Builds a WAV file in memory. Without the extra chunk the fmt body starts at byte 20, the data
// chunk at 36 and the samples at 44; the malformed cases below cut and patch at these offsets.
// Numbers are copied in host byte order, which must be little-endian to match the format.
std::vector<uint8_t> wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& pcm,
                         bool junkChunk = false) {
    std::vector<uint8_t> out;
    auto put = [&](const void* p, size_t n) { out.insert(out.end(), (const uint8_t*)p, (const uint8_t*)p + n); };
    auto u32 = [&](uint32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    u32(0);  // filled in below
    put("WAVE", 4);
    put("fmt ", 4);
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    // Bytes per frame: 4 for 16-bit stereo. The integer division gives 0 for 4-bit and 1 for
    // 12-bit mono, sizes used just by the cases refused for their format.
    u16(uint16_t(channels * bits / 8));
    u16(bits);
    if (junkChunk) {  // an odd-sized chunk is followed by a pad byte
        put("LIST", 4);
        // The size field leaves out the pad byte. A reader that skips 3 bytes instead of 4 lands
        // on the pad and misreads the next chunk's id.
        u32(3);
        put("abc\0", 4);
    }
    put("data", 4);
    u32(uint32_t(pcm.size()));
    put(pcm.data(), pcm.size());
    // The RIFF size excludes its own 8-byte header, so a 48-byte file states 40. It is known once
    // everything has been appended.
    uint32_t riff = uint32_t(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

// Callers name T explicitly, because plain literals would deduce int and give samples of the wrong
// width.
template <class T> std::vector<uint8_t> bytesOf(std::initializer_list<T> v) {
    std::vector<uint8_t> b(v.size() * sizeof(T));
    std::memcpy(b.data(), v.begin(), b.size());
    return b;
}

}  // namespace

TEST(Wav, DecodesEachSampleFormatTo16Bits) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int rate, channels;
        std::vector<int16_t> samples;
    };
    // 8-bit samples are centred on 128 and scaled by 256: 255 gives 127 * 256 = 32512. 24-bit ones
    // keep their top two bytes, so 0x123400 becomes 0x1234. Floats scale by 32767 and round, 0.5
    // giving 16384, and 2.0 is clamped. Three samples in stereo make one whole frame, so the third
    // is dropped.
    const std::vector<Case> cases = {
        {"16-bit stereo", wav(1, 2, 22050, 16, bytesOf<int16_t>({1, -2, 32767, -32768})), 22050, 2, {1, -2, 32767, -32768}},
        {"8-bit unsigned", wav(1, 1, 8000, 8, {128, 255, 0}), 8000, 1, {0, 32512, -32768}},
        {"24-bit", wav(1, 1, 48000, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}), 48000, 1, {0x1234, -1}},
        {"float", wav(3, 1, 44100, 32, bytesOf<float>({1.0f, -1.0f, 0.5f, 2.0f})), 44100, 1, {32767, -32767, 16384, 32767}},
        {"odd chunk before data", wav(1, 1, 44100, 16, bytesOf<int16_t>({7, 8}), true), 44100, 1, {7, 8}},
        {"partial last frame dropped", wav(1, 2, 44100, 16, bytesOf<int16_t>({1, 2, 3})), 44100, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioClip clip;
        std::string err;
        ASSERT_TRUE(decodeWav(c.file.data(), c.file.size(), clip, err)) << err;
        EXPECT_EQ(clip.frequency, c.rate);
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.samples, c.samples);
    }
}

TEST(Wav, RefusesMalformedFiles) {
    auto good = wav(1, 1, 44100, 16, bytesOf<int16_t>({1, 2}));
    auto riffx = good;
    // Changes just the fourth letter, so the whole id has to be compared.
    riffx[3] = 'X';
    auto noData = good;
    // Ends right after the fmt body, which stays complete.
    noData.resize(36);
    auto shortFmt = good;
    // Keeps 4 of the 16 bytes that the fmt chunk declares.
    shortFmt.resize(24);
    auto badAlign = good;
    // Low byte of the block size: 16-bit mono needs 2.
    badAlign[32] = 4;
    struct Case { const char* what; std::vector<uint8_t> file; const char* err; };
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"wrong magic", riffx, "not a RIFF/WAVE file"},
        {"no data chunk", noData, "no data chunk"},
        {"cut inside fmt", shortFmt, "short fmt chunk"},
        {"three channels", wav(1, 3, 44100, 16, {0, 0, 0, 0, 0, 0}), "unsupported channel count 3"},
        {"ADPCM", wav(2, 1, 44100, 4, {0, 0}), "unsupported sample format 2/4 bits"},
        {"12-bit", wav(1, 1, 44100, 12, {0, 0}), "unsupported sample format 1/12 bits"},
        {"absurd rate", wav(1, 1, 1000000, 16, {0, 0}), "unsupported rate 1000000"},
        {"block size disagrees", badAlign, "inconsistent block size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioClip clip;
        std::string err;
        EXPECT_FALSE(decodeWav(c.file.data(), c.file.size(), clip, err));
        EXPECT_EQ(err, c.err);
    }
}

// ---- loader ---------------------------------------------------------------

struct ClipLoader : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder.
    std::string dir = std::filesystem::temp_directory_path() / ("rt_audio_assets_" + std::to_string(::getpid()));
    ClipLoader() {
        registerGameSounds();
        Log::setStderr(false);
        // The error test searches the log, so lines from earlier tests must not be there to match.
        Log::clear();
        Files::setAssetsDir(dir);
        auto bytes = wav(1, 1, 22050, 16, bytesOf<int16_t>({100, -100, 50}));
        Files::writeFileAtomic(dir + "/sfx/door.wav", std::span<const uint8_t>(bytes));
        Files::writeFileAtomic(dir + "/music/theme.wav", std::span<const uint8_t>(bytes));
        // Passes the RIFF/WAVE check, but the four bytes left are too few for a chunk header, so
        // the failure comes from the missing fmt chunk.
        Files::writeFileAtomic(dir + "/sfx/broken.wav", std::string_view("RIFF....WAVEjunk"));
    }
    ~ClipLoader() override {
        std::filesystem::remove_all(dir);
        Log::setStderr(true);
    }
};

TEST_F(ClipLoader, ReadsWavFilesFromTheAssetsFolder) {
    std::string err;
    auto door = loadAudioClip("sfx/door.wav", err);
    ASSERT_TRUE(door) << err;
    EXPECT_EQ(door->name, "sfx/door.wav");
    EXPECT_EQ(door->frequency, 22050);
    EXPECT_EQ(door->samples, (std::vector<int16_t>{100, -100, 50}));
    EXPECT_FALSE(door->music);
    // Same bytes as the door file, so the music flag can come from nothing but the folder in the
    // name.
    auto theme = loadAudioClip("music/theme.wav", err);
    ASSERT_TRUE(theme) << err;
    EXPECT_TRUE(theme->music);
}

TEST_F(ClipLoader, UnknownOrUnreadableClipsAreErrors) {
    struct Case { const char* name; const char* errPart; };
    for (Case c : {Case{"sfx/no_such_sound", "unknown audio clip 'sfx/no_such_sound'"}, Case{"", "unknown audio clip ''"},
                   Case{"sfx/missing.wav", "cannot read"}, Case{"../outside.wav", "not a name inside the assets folder"},
                   Case{"/etc/passwd.wav", "not a name inside the assets folder"}, Case{"sfx/broken.wav", "no fmt chunk"}}) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_FALSE(loadAudioClip(c.name, err));
        EXPECT_NE(err.find(c.errPart), std::string::npos) << err;
        // A failure is reported twice: to the caller through err and in the log with a prefix.
        EXPECT_TRUE(Log::contains("audio: " + err));
    }
}

TEST_F(ClipLoader, NothingIsSynthesisedWhereNoDevicePlaysIt) {
    // Every sound loads at once, of its full length, with no samples: an effect is made where a
    // sound device needs it, a song streams as it plays; headless, neither ever happens.
    for (const auto& info : synth::clips()) {
        SCOPED_TRACE(info.name);
        std::string err;
        auto clip = loadAudioClip(info.name, err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->music, info.name.starts_with("music/"));
        EXPECT_EQ(clip->streamed(), info.song);
        EXPECT_EQ(clip->made(), info.song) << "a stream has nothing to make";
        EXPECT_EQ(clip->frames(), synth::framesOf(info.name));
        EXPECT_EQ(clip->channels, info.song ? 2 : 1);
        // Playing and updating come before the samples are checked, to show that neither step
        // makes them.
        SilentAudioBackend silent;
        EXPECT_NE(silent.play(clip, 1, 0, info.loop), 0u);
        silent.update();
        EXPECT_TRUE(clip->samples.empty());
    }
    std::string err;
    auto level = loadAudioClip("music/level", err);
    ASSERT_TRUE(level) << err;
    // In 4/4 that is 64 beats of 60/128 s each, which makes 30 s.
    EXPECT_NEAR(level->length(), 30.0f, 1e-3f) << "16 bars at 128 BPM";
}
