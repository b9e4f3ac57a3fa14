// Every synthesised sound as the player hears it: each clip played alone through our mixer on
// SDL's disk driver (written to /dev/null as fast as the mixer runs, unless SDL_AUDIODRIVER or
// SDL_DISKAUDIOFILE say otherwise) and measured on its way out: length heard, peak and RMS in
// dB of full scale; a song over two loops, loop by loop; the CPU a second of music costs.
//   build/release/bin/bench_audio [sfx|music]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/GameSounds.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/core/log.h"
#include "tools/bench/rss.h"

using namespace rt;

namespace {

// What the device was given, from the first sound on, up to `limit` frames.
struct Tap {
    std::mutex m;
    std::vector<int16_t> heard;
    size_t limit = 0;
    bool started = false;
    static void gather(void* u, const int16_t* s, int count) {
        auto* t = static_cast<Tap*>(u);
        std::lock_guard lock(t->m);
        int i = 0;
        if (!t->started) {
            while (i < count && s[i] == 0) ++i;
            i -= i % 2;
            t->started = i < count;
        }
        if (t->started && t->heard.size() < t->limit * 2) t->heard.insert(t->heard.end(), s + i, s + count);
    }
    size_t frames() {
        std::lock_guard lock(m);
        return heard.size() / 2;
    }
};

double db(double x) { return x > 0 ? 20 * std::log10(x) : -999; }

struct Level {
    double peak = 0, rms = 0;
    size_t lastSound = 0;  // frames up to the last sample above -60 dB
};

Level levelOf(const std::vector<int16_t>& s, size_t from, size_t to) {
    Level l;
    double sum = 0;
    for (size_t i = from * 2; i < to * 2 && i < s.size(); ++i) {
        const double x = std::fabs(double(s[i])) / 32768.0;
        l.peak = std::max(l.peak, x);
        sum += x * x;
        if (x > 0.001) l.lastSound = i / 2 + 1 - from;
    }
    l.rms = std::sqrt(sum / double(std::max<size_t>(1, (to - from) * 2)));
    return l;
}

double cpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-3;
}

// Plays one clip and gathers `frames` frames from its first sound; false when it never sounded.
bool capture(SdlAudioBackend& sdl, const std::shared_ptr<AudioClip>& clip, size_t frames, Tap& tap, double& seconds) {
    tap.limit = frames;
    sdl.setPostMix(Tap::gather, &tap);
    const auto t0 = std::chrono::steady_clock::now();
    VoiceId v = sdl.play(clip, 1, 0, clip->music);
    bool ok = v != 0;
    while (ok && tap.frames() < frames) {
        sdl.update();  // a clip made on a worker starts here
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (std::chrono::steady_clock::now() - t0 > std::chrono::seconds(120)) ok = false;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sdl.stop(v);
    sdl.setPostMix(nullptr, nullptr);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    setenv("SDL_DISKAUDIODELAY", "0", 0);  // as fast as the mixer goes
    Log::setStderr(false);
    registerGameSounds();
    SdlAudioBackend sdl;
    if (!sdl.open() || sdl.silentFallback()) {
        std::fprintf(stderr, "bench_audio: cannot open the %s audio driver\n", getenv("SDL_AUDIODRIVER"));
        return 1;
    }
    const char* effects[] = {"sfx/punch1", "sfx/punch2", "sfx/punch3", "sfx/kick",     "sfx/hit",     "sfx/gunshot",
                             "sfx/gunhit", "sfx/explosion", "sfx/fire", "sfx/button", "sfx/success", "sfx/fail",
                             "sfx/footstep", "sfx/whoosh", "sfx/transform"};
    std::printf("bench_audio: through the mixer on SDL's %s driver; dB of full scale\n", getenv("SDL_AUDIODRIVER"));
    if (only.empty() || only == "sfx") {
        std::printf("  %-15s %9s %8s %8s\n", "effect", "heard s", "peak", "rms");
        for (const char* name : effects) {
            std::string err;
            auto clip = loadAudioClip(name, err);
            Tap tap;
            double secs = 0;
            if (!clip || !capture(sdl, clip, size_t(clip->length() * 44100 + 4410), tap, secs)) {
                std::printf("  %-15s did not sound %s\n", name, err.c_str());
                continue;
            }
            std::lock_guard lock(tap.m);
            Level l = levelOf(tap.heard, 0, tap.heard.size() / 2);
            std::printf("  %-15s %9.3f %8.2f %8.2f\n", name, double(l.lastSound) / 44100, db(l.peak), db(l.rms));
        }
    }
    if (only.empty() || only == "music") {
        for (const char* name : {"music/level", "music/menu"}) {
            std::string err;
            auto clip = loadAudioClip(name, err);
            if (!clip) {
                std::printf("  %s: %s\n", name, err.c_str());
                continue;
            }
            const size_t loop = size_t(clip->length() * 44100 + 0.5);
            Tap tap;
            double secs = 0;
            const double cpu0 = cpuMs();
            if (!capture(sdl, clip, loop * 2, tap, secs)) {
                std::printf("  %s did not sound\n", name);
                continue;
            }
            const double cpu = cpuMs() - cpu0;
            std::lock_guard lock(tap.m);
            std::printf("  %-12s loop %.3f s, heard %.1f s in %.2f s: %.1f ms CPU per second of music\n", name, double(loop) / 44100,
                        double(tap.heard.size() / 2) / 44100, secs, cpu / (double(tap.heard.size() / 2) / 44100));
            for (int pass = 0; pass < 2; ++pass) {
                Level l = levelOf(tap.heard, loop * size_t(pass), loop * size_t(pass + 1));
                std::printf("    loop %d: peak %6.2f, rms %6.2f; rms by 5 s:", pass + 1, db(l.peak), db(l.rms));
                for (size_t at = loop * size_t(pass); at + 44100 * 5 <= loop * size_t(pass + 1); at += 44100 * 5)
                    std::printf(" %6.2f", db(levelOf(tap.heard, at, at + 44100 * 5).rms));
                std::printf("\n");
            }
        }
    }
    std::printf("  peak RSS %.1f MB\n", rt::bench::rssPeak());
    sdl.close();
    return 0;
}
