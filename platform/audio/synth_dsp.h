// Building blocks of the synthesiser: noise, band-limited oscillators, filters,
// envelopes and buffers; the game's effect recipes are written with them (synth.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rt::synth {

constexpr double kTau = 6.283185307179586;
constexpr float kFs = 44100.0f;

inline size_t frames(double seconds) { return size_t(seconds * kFs + 0.5); }
inline float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// xorshift32: cheap, deterministic across platforms.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() { s ^= s << 13; s ^= s >> 17; s ^= s << 5; return s; }
    float uniform() { return float(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float uniform(float a, float b) { return a + (b - a) * uniform(); }
    float white() { return uniform() * 2.0f - 1.0f; }                      // [-1, 1)
};

inline uint32_t seedOf(const char* s) {  // FNV-1a of the clip name
    uint32_t h = 2166136261u;
    for (; *s; ++s) h = (h ^ uint8_t(*s)) * 16777619u;
    return h;
}

// Zero-delay-feedback state-variable filter: stable under fast cutoff sweeps.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float lp = 0, bp = 0, hp = 0;
    float lastHz = -1, lastQ = -1, k = 1, a1 = 0, a2 = 0, a3 = 0;  // coefficients, kept while the cutoff holds
    void run(float x, float cutoffHz, float q) {
        // A 0.2 % step in cutoff is inaudible; skipping the tan() below it halves the cost of sweeps.
        if (std::fabs(cutoffHz - lastHz) > lastHz * 0.002f || q != lastQ) {
            lastHz = cutoffHz;
            lastQ = q;
            float g = std::tan(float(kTau / 2) * std::clamp(cutoffHz, 10.0f, kFs * 0.45f) / kFs);
            k = 1.0f / q;
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k * v1 - v2;
    }
};

struct OnePole {
    float z = 0;
    float lp(float x, float hz) { z += (1.0f - std::exp(-float(kTau) * hz / kFs)) * (x - z); return z; }
    float hp(float x, float hz) { return x - lp(x, hz); }
};

// Softens the step at a naive waveform's discontinuity (t: phase 0..1, dt: phase step).
inline float polyBlep(double t, double dt) {
    if (t < dt) { t /= dt; return float(t + t - t * t - 1.0); }
    if (t > 1.0 - dt) { t = (t - 1.0) / dt; return float(t * t + t + t + 1.0); }
    return 0.0f;
}

struct Saw {
    double phase = 0;
    explicit Saw(double startPhase = 0) : phase(startPhase) {}
    float next(float hz) {
        double dt = hz / kFs;
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return float(2.0 * phase - 1.0) - polyBlep(phase, dt);
    }
};

struct Pulse {
    double phase = 0;
    float next(float hz, float width) {
        double dt = hz / kFs;
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        float v = phase < width ? 1.0f : -1.0f;
        v += polyBlep(phase, dt);
        double t = phase + 1.0 - width;
        v -= polyBlep(t >= 1.0 ? t - 1.0 : t, dt);
        return v;
    }
};

struct Sine {
    double phase = 0;
    float next(float hz) {
        phase += hz / kFs;
        if (phase >= 1.0) phase -= 1.0;
        return float(std::sin(kTau * phase));
    }
};

// tanh's shape (a Pade approximant), exact at 0 and saturating to +-1 from |x| = 3; cheap per sample.
inline float softClip(float x) {
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

inline float decay(float t, float tau) { return std::exp(-t / tau); }
inline float attack(float t, float seconds) { return t >= seconds ? 1.0f : t / seconds; }
// Attack, decay to sustain while the gate is held, release after it.
inline float adsr(float t, float gate, float a, float d, float s, float r) {
    float held;
    float tt = std::min(t, gate);
    if (tt < a) held = tt / a;
    else held = s + (1 - s) * std::exp(-(tt - a) / d);
    if (t <= gate) return held;
    return held * std::exp(-(t - gate) / r);
}

// exp(-t / tau) one sample at a time, by a running product: envelopes without exp() per sample.
struct Decay {
    float v = 1, k;
    explicit Decay(float tau) : k(std::exp(-1.0f / (tau * kFs))) {}
    float next() { float r = v; v *= k; return r; }
};

// adsr() above, sample by sample.
struct Adsr {
    float a, s, gate, t = 0, level = 0, fall = 1;
    float dk, rk;
    Adsr(float gateSeconds, float att, float dec, float sus, float rel)
        : a(att), s(sus), gate(gateSeconds), dk(std::exp(-1.0f / (dec * kFs))), rk(std::exp(-1.0f / (rel * kFs))) {}
    float next() {
        if (t <= gate) {
            if (t < a) level = t / a;
            else { level = s + (1 - s) * fall; fall *= dk; }
        } else {
            level *= rk;
        }
        t += 1.0f / kFs;
        return level;
    }
};

// A slow sine (vibrato) by rotating a unit vector: two multiplies a sample, no sin().
struct Lfo {
    float c = 1, s = 0, cw, sw;
    explicit Lfo(float hz) : cw(std::cos(float(kTau) * hz / kFs)), sw(std::sin(float(kTau) * hz / kFs)) {}
    float next() {
        float r = s;
        float nc = c * cw - s * sw;
        s = s * cw + c * sw;
        c = nc;
        return r;
    }
};

// A sine from a phase kept in 0..1, so float precision holds over long notes.
inline float sinTurns(double turns) { return std::sin(float(kTau) * float(turns - std::floor(turns))); }

// Smooth random movement: a random value every `step` seconds, cosine-interpolated.
struct ValueNoise {
    Rng rng;
    float step, a, b, t = 0;
    ValueNoise(uint32_t seed, float stepSeconds) : rng(seed), step(stepSeconds) { a = rng.uniform(); b = rng.uniform(); }
    float next() {  // 0..1
        t += 1.0f / (kFs * step);
        if (t >= 1.0f) { t -= 1.0f; a = b; b = rng.uniform(); }
        float m = 0.5f - 0.5f * std::cos(float(kTau / 2) * t);
        return a + (b - a) * m;
    }
};

// A short band-passed noise grain, retriggered for crackles and debris.
struct Grain {
    Svf f;
    float amp = 0, tau = 0.01f, hz = 3000, q = 1.5f, t = 1e9f;
    void trigger(float amplitude, float seconds, float centreHz, float quality) { amp = amplitude; tau = seconds; hz = centreHz; q = quality; t = 0; }
    float next(Rng& rng) {
        float e = t < 12 * tau ? amp * std::exp(-t / tau) : 0.0f;
        t += 1.0f / kFs;
        f.run(rng.white() * e, hz, q);
        return f.bp;
    }
};

struct Stereo {
    std::vector<float> l, r;
    explicit Stereo(size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
    size_t size() const { return l.size(); }
    void add(size_t i, float v, float pan) {  // equal-power pan, -1..1; centre keeps unity
        if (i >= l.size()) return;
        float th = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * float(kTau / 8);
        l[i] += v * std::cos(th) * 1.41421356f;
        r[i] += v * std::sin(th) * 1.41421356f;
    }
};

// Adds everything past `length` onto the start, so tails that cross the end of a loop
// ring on into its beginning, then cuts to `length`.
inline void foldLoop(std::vector<float>& v, size_t length) {
    for (size_t i = length; i < v.size(); ++i) v[i % length] += v[i];
    v.resize(length);
}

// Equal-power crossfade of the last `fade` frames past `length` into the start (noise loops).
inline void crossfadeLoop(std::vector<float>& v, size_t length, size_t fade) {
    for (size_t i = 0; i < fade && length + i < v.size(); ++i) {
        float x = float(i) / float(fade);
        v[i] = v[i] * std::sqrt(x) + v[length + i] * std::sqrt(1.0f - x);
    }
    v.resize(length);
}

// Short fades at both ends so a one-shot never starts or stops with a click.
inline void edgeFades(std::vector<float>& v, float inSeconds = 0.0005f, float outSeconds = 0.01f) {
    size_t a = std::min(v.size(), frames(inSeconds)), b = std::min(v.size(), frames(outSeconds));
    for (size_t i = 0; i < a; ++i) v[i] *= float(i) / float(a);
    for (size_t i = 0; i < b; ++i) v[v.size() - 1 - i] *= float(i) / float(b);
}

inline float peakOf(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

// Scales to the given peak and converts to 16-bit, interleaving when two channels are given.
inline void toClip(AudioClip& clip, const std::vector<float>& left, const std::vector<float>* right, float peak) {
    float p = std::max(peakOf(left), right ? peakOf(*right) : 0.0f);
    float g = p > 1e-9f ? peak / p : 0.0f;
    clip.frequency = int(kFs);
    clip.channels = right ? 2 : 1;
    clip.samples.resize(left.size() * size_t(clip.channels));
    auto conv = [g](float x) { return int16_t(std::lround(std::clamp(x * g, -1.0f, 1.0f) * 32767.0f)); };
    for (size_t i = 0; i < left.size(); ++i) {
        if (right) {
            clip.samples[2 * i] = conv(left[i]);
            clip.samples[2 * i + 1] = conv((*right)[i]);
        } else {
            clip.samples[i] = conv(left[i]);
        }
    }
}

}  // namespace rt::synth
