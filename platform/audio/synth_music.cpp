// The two music loops. The level loop drives (128 BPM, A minor, four on the floor,
// octave-bouncing bass, a lead with echoes); the menu loop is calm (92 BPM, plucked
// arpeggios, electric-piano melody). Everything rendered past the loop's end folds
// back onto its start, so echoes and releases carry across the seam.
#include <array>

#include "platform/audio/synth_dsp.h"

namespace rt::synth {
namespace {

constexpr float kTail = 2.5f;  // seconds rendered past the loop end, folded back

// Frames in a loop of barCount bars of 4 beats.
size_t loopFrames(float bpm, int barCount) { return frames(double(60.0f / bpm) * 4 * barCount); }
constexpr float kLevelBpm = 128, kMenuBpm = 92;
constexpr int kLevelBars = 16, kMenuBars = 8;

struct Score {
    float beat;   // seconds per beat
    int bars;     // 4 beats each
    size_t loop;  // frames in the loop
    Stereo mix;
    Score(float bpm, int barCount)
        : beat(60.0f / bpm), bars(barCount), loop(loopFrames(bpm, barCount)), mix(loop + frames(kTail)) {}
    size_t at(float beats) const { return frames(double(beats) * beat); }
};

// ---- drums ----------------------------------------------------------------

void kickDrum(Stereo& m, size_t at, Rng& rng, float gain, float tau = 0.16f, float from = 110, float to = 48) {
    Svf click;
    Decay pitch(0.028f), body(tau), tick(0.002f);
    double ph = 0;
    for (size_t i = 0, n = frames(0.45); i < n; ++i) {
        float t = float(i) / kFs;
        ph += (to + from * pitch.next()) / kFs;
        click.run(rng.white(), 3000, 0.7f);
        float x = sinTurns(ph) * attack(t, 0.001f) * body.next() + click.lp * tick.next() * 0.3f;
        m.add(at + i, softClip(1.5f * x) * gain, 0);
    }
}

void snareDrum(Stereo& m, size_t at, Rng& rng, float gain) {
    Svf f;
    Decay toneEnv(0.045f), noiseEnv(0.09f);
    for (size_t i = 0, n = frames(0.3); i < n; ++i) {
        float t = float(i) / kFs;
        float tone = (sinTurns(185.0 * t) + 0.5f * sinTurns(330.0 * t)) * toneEnv.next() * 0.4f;
        f.run(rng.white(), 2500, 0.6f);
        float noise = (f.bp + 0.5f * f.hp) * noiseEnv.next() * 0.6f;
        m.add(at + i, (tone + noise) * attack(t, 0.0007f) * gain, -0.05f);
    }
}

void hat(Stereo& m, size_t at, Rng& rng, float gain, float tau, float pan, float hz = 8000) {
    Svf f;
    Decay env(tau);
    for (size_t i = 0, n = frames(tau * 8); i < n; ++i) {
        float t = float(i) / kFs;
        f.run(rng.white(), hz, 0.7f);
        m.add(at + i, f.hp * attack(t, 0.0005f) * env.next() * gain, pan);
    }
}

void crash(Stereo& m, size_t at, Rng& rng, float gain) {
    Svf fl, fr;
    Decay env(0.9f);
    for (size_t i = 0, n = frames(2.5); i < n && at + i < m.size(); ++i) {
        float t = float(i) / kFs, e = attack(t, 0.002f) * env.next() * gain;
        fl.run(rng.white(), 5000, 0.7f);
        fr.run(rng.white(), 5000, 0.7f);
        m.l[at + i] += fl.hp * e;  // separate noise per side: a wide cymbal
        m.r[at + i] += fr.hp * e;
    }
}

// ---- pitched voices -------------------------------------------------------

void bassNote(Stereo& m, size_t at, float len, float note, float gain) {
    Saw saw;
    Svf f;
    Decay cutoff(0.07f);
    Adsr env(len, 0.003f, 0.2f, 0.8f, 0.015f);
    double sub = 0;
    float hz = midiHz(note);
    for (size_t i = 0, n = frames(len + 0.08f); i < n; ++i) {
        f.run(saw.next(hz), 250 + 1600 * cutoff.next(), 2.2f);
        sub += hz / kFs;
        float x = f.lp + 0.5f * sinTurns(sub);
        m.add(at + i, x * env.next() * gain, 0);
    }
}

// The pad dips after each kick and swells back: the pulse that makes a loop push forward.
struct Duck {
    float period;  // seconds from one kick to the next
    float depth;   // 0..1, the dip right on the kick
    float gain(size_t i) const { return 1.0f - depth * decay(std::fmod(float(i) / kFs, period), 0.12f); }
};

// A warm chord note: two detuned saws, one per side, ducked by the kick straight into the mix
// (no pad bus of the loop's length: a music loop is made in a third of the memory).
void padNote(Stereo& mix, const Duck& duck, size_t at, float len, float note, float gain, float cutoff) {
    Saw a(0.1), b(0.6);
    Svf fa, fb;
    Adsr env(len, 0.25f, 1.0f, 0.8f, 0.3f);
    float hz = midiHz(note);
    for (size_t i = 0, n = frames(len + 1.0f); i < n && at + i < mix.size(); ++i) {
        float e = env.next() * gain * duck.gain(at + i);
        fa.run(a.next(hz * 1.004f), cutoff, 0.8f);
        fb.run(b.next(hz * 0.996f), cutoff, 0.8f);
        mix.l[at + i] += fa.lp * e;
        mix.r[at + i] += fb.lp * e;
    }
}

void leadNote(std::vector<float>& bus, size_t at, float len, float note, float gain) {
    Pulse p;
    Saw s;
    Svf f;
    Decay cutoff(0.12f);
    Adsr env(len, 0.005f, 0.12f, 0.55f, 0.06f);
    Lfo vibrato(5);
    float base = midiHz(note);
    for (size_t i = 0, n = frames(len + 0.3f); i < n && at + i < bus.size(); ++i) {  // release 0.06 s: gone by 0.3 s
        float t = float(i) / kFs;
        float wobble = vibrato.next();
        float vib = t > 0.15f ? 1.0f + 0.004f * wobble : 1.0f;
        float x = 0.5f * p.next(base * vib, 0.3f) + 0.5f * s.next(base * vib * 1.003f);
        f.run(x, 1200 + 2400 * cutoff.next(), 1.0f);
        bus[at + i] += f.lp * env.next() * gain;
    }
}

// Electric-piano tone: a sine phase-modulated by itself, brightness fading, plus a tine.
void epNote(std::vector<float>& bus, size_t at, float len, float note, float gain) {
    float hz = midiHz(note);
    Decay bright(0.35f), tine(0.03f), ring(1.2f), release(0.25f);
    for (size_t i = 0, n = frames(len + 1.2f); i < n && at + i < bus.size(); ++i) {
        float t = float(i) / kFs;
        double turns = double(hz) * t;
        float index = 2.0f * bright.next();
        float x = std::sin(float(kTau) * float(turns - std::floor(turns)) + index * sinTurns(turns)) + 0.12f * sinTurns(7 * turns) * tine.next();
        float e = attack(t, 0.002f) * ring.next() * (t > len ? release.next() : 1.0f);
        bus[at + i] += x * e * gain;
    }
}

// Plucked string (Karplus-Strong): a noise burst circulating in a damped delay line.
void pluckNote(Stereo& m, size_t at, float note, float gain, float pan, Rng& rng) {
    size_t period = std::max<size_t>(2, size_t(kFs / midiHz(note) + 0.5f));
    std::vector<float> line(period);
    OnePole soft;
    for (float& v : line) v = soft.lp(rng.white(), 3000);
    size_t n = frames(1.6), fade = frames(0.2);
    for (size_t i = 0, p = 0; i < n; ++i) {
        float v = line[p];
        line[p] = 0.995f * 0.5f * (line[p] + line[(p + 1) % period]);
        p = (p + 1) % period;
        float e = attack(float(i) / kFs, 0.002f) * (i + fade > n ? float(n - i) / float(fade) : 1.0f);
        m.add(at + i, v * e * gain, pan);
    }
}

// ---- buses ----------------------------------------------------------------

// Ping-pong echo of a mono bus into the mix: first repeat right, then left, and so on.
// Each side reads itself or the other one delay back, so a ring of one delay per side is all
// the echo keeps (a few hundred ms, not the loop's length).
void pingPong(Stereo& mix, const std::vector<float>& dry, float delaySeconds, float feedback, float wet) {
    size_t d = std::max<size_t>(1, frames(delaySeconds)), n = dry.size();
    std::vector<float> dl(d, 0.0f), dr(d, 0.0f);  // slot i % d: frame i - d before it is written, frame i after
    OnePole damp;
    for (size_t i = 0; i < n; ++i) {
        size_t k = i % d;
        if (i >= d) {
            float right = damp.lp(dry[i - d] + feedback * dl[k], 3500);
            dl[k] = dr[k];
            dr[k] = right;
        }
        mix.l[i] += dry[i] + wet * dl[k];
        mix.r[i] += dry[i] + wet * dr[k];
    }
}

void master(AudioClip& clip, Score& s) {
    foldLoop(s.mix.l, s.loop);
    foldLoop(s.mix.r, s.loop);
    float p = std::max(peakOf(s.mix.l), peakOf(s.mix.r));
    float drive = p > 0 ? 1.2f / p : 1.0f;  // into the soft clipper a little hot, for glue
    for (size_t i = 0; i < s.loop; ++i) {
        s.mix.l[i] = softClip(s.mix.l[i] * drive);
        s.mix.r[i] = softClip(s.mix.r[i] * drive);
    }
    toClip(clip, s.mix.l, &s.mix.r, 0.89f);
}

struct Note {
    int bar;
    float start, len;  // in eighths of a bar
    int midi;
};

}  // namespace

size_t musicFrames(std::string_view name) {
    if (name == "music/level") return loopFrames(kLevelBpm, kLevelBars);
    if (name == "music/menu") return loopFrames(kMenuBpm, kMenuBars);
    return 0;
}

void levelMusic(AudioClip& clip) {
    Score s(kLevelBpm, kLevelBars);  // 16 bars at 128 BPM: exactly 30 s
    Rng rng(seedOf("music/level"));
    const int roots[4] = {33, 29, 36, 31};  // A1 F1 C2 G1: Am F C G
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    const int bounce[8] = {0, 12, 0, 12, 0, 12, 7, 12};
    const float eighth = s.beat / 2;

    const Duck duck{s.beat, 0.6f};  // on every beat
    std::vector<float> lead(s.mix.size(), 0.0f);
    for (int bar = 0; bar < s.bars; ++bar) {
        float b0 = float(bar * 4);
        int c = bar % 4;
        bool second = bar >= 8;  // the second half lifts: busier hats, an arpeggio
        if (bar == 0 || bar == 8) crash(s.mix, s.at(b0), rng, 0.13f);
        for (int beat = 0; beat < 4; ++beat) {
            kickDrum(s.mix, s.at(b0 + beat), rng, 0.9f);
            if (beat == 1 || beat == 3) snareDrum(s.mix, s.at(b0 + beat), rng, 0.5f);
        }
        for (int e = 0; e < 8; ++e) {
            bool off = e % 2 == 1;
            if (bar % 2 == 1 && e == 7) hat(s.mix, s.at(b0 + e * 0.5f), rng, 0.16f, 0.12f, 0.25f);  // open hat
            else hat(s.mix, s.at(b0 + e * 0.5f), rng, off ? 0.2f : 0.1f, 0.014f, 0.25f);
            if (second) hat(s.mix, s.at(b0 + e * 0.5f + 0.25f), rng, 0.06f, 0.01f, 0.35f);
            bassNote(s.mix, s.at(b0 + e * 0.5f), eighth * 0.85f, float(roots[c] + bounce[e]), 0.35f);
        }
        for (int n : chords[c]) padNote(s.mix, duck, s.at(b0), s.beat * 4, float(n), 0.05f, 900);
        if (second)
            for (int k = 0; k < 16; ++k) {
                int n = chords[c][k % 4 == 3 ? 1 : k % 4] + 12;
                leadNote(lead, s.at(b0 + k * 0.25f), s.beat * 0.2f, float(n), 0.05f);
            }
    }
    // A snare roll into the loop's restart.
    for (int k = 0; k < 8; ++k) snareDrum(s.mix, s.at(15 * 4 + 2 + k * 0.25f), rng, 0.2f + 0.04f * k);

    static const Note melody[] = {
        {0, 0, 1, 69}, {0, 2, 1, 72}, {0, 4, 2, 76}, {0, 6, 1, 74}, {0, 7, 1, 72},
        {1, 0, 3, 69}, {1, 3, 1, 72}, {1, 4, 2, 77}, {1, 6, 2, 76},
        {2, 0, 2, 76}, {2, 2, 1, 74}, {2, 3, 1, 72}, {2, 4, 3, 67}, {2, 7, 1, 72},
        {3, 0, 2, 74}, {3, 2, 2, 71}, {3, 4, 4, 67},
        {4, 0, 1, 69}, {4, 2, 1, 72}, {4, 4, 2, 76}, {4, 6, 1, 74}, {4, 7, 1, 72},
        {5, 0, 3, 69}, {5, 3, 1, 72}, {5, 4, 2, 77}, {5, 6, 2, 76},
        {6, 0, 2, 76}, {6, 2, 1, 74}, {6, 3, 1, 72}, {6, 4, 3, 67}, {6, 7, 1, 72},
        {7, 0, 2, 74}, {7, 2, 2, 76}, {7, 4, 4, 79},
        {8, 0, 2, 81}, {8, 2, 2, 79}, {8, 4, 2, 76}, {8, 6, 2, 79},
        {9, 0, 3, 77}, {9, 3, 1, 76}, {9, 4, 4, 72},
        {10, 0, 2, 76}, {10, 2, 2, 79}, {10, 4, 2, 84}, {10, 6, 2, 79},
        {11, 0, 4, 83}, {11, 4, 2, 79}, {11, 6, 2, 74},
        {12, 0, 1, 69}, {12, 2, 1, 72}, {12, 4, 2, 76}, {12, 6, 1, 74}, {12, 7, 1, 72},
        {13, 0, 3, 69}, {13, 3, 1, 72}, {13, 4, 2, 77}, {13, 6, 2, 76},
        {14, 0, 2, 76}, {14, 2, 1, 74}, {14, 3, 1, 72}, {14, 4, 3, 67}, {14, 7, 1, 72},
        {15, 0, 2, 74}, {15, 2, 2, 71}, {15, 4, 4, 69},
    };
    for (const Note& n : melody)
        leadNote(lead, s.at(n.bar * 4 + n.start * 0.5f), n.len * eighth * 0.9f, float(n.midi), 0.18f);

    pingPong(s.mix, lead, s.beat * 0.75f, 0.4f, 0.3f);
    std::vector<float>().swap(lead);  // gone before the clip's samples are made
    master(clip, s);
}

void menuMusic(AudioClip& clip) {
    Score s(kMenuBpm, kMenuBars);  // 8 bars at 92 BPM: about 20.9 s
    Rng rng(seedOf("music/menu"));
    const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 69}};  // Cmaj7 Am7 Fmaj7 Gadd9
    const int bass[4] = {36, 45, 41, 43};
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};

    const Duck duck{s.beat * 2, 0.3f};  // on every other beat, with the kick
    std::vector<float> keys(s.mix.size(), 0.0f);
    for (int bar = 0; bar < s.bars; ++bar) {
        float b0 = float(bar * 4);
        int c = bar % 4;
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0) {
                kickDrum(s.mix, s.at(b0 + beat), rng, 0.5f, 0.2f, 70, 45);
                bassNote(s.mix, s.at(b0 + beat), s.beat * 1.8f, float(bass[c]), 0.22f);
            } else {
                hat(s.mix, s.at(b0 + beat), rng, 0.35f, 0.02f, -0.15f, 3000);  // rim
            }
        }
        for (int e = 0; e < 8; ++e) {
            hat(s.mix, s.at(b0 + e * 0.5f), rng, e % 2 ? 0.08f : 0.05f, 0.035f, 0.3f, 6000);  // shaker
            pluckNote(s.mix, s.at(b0 + e * 0.5f), float(chords[c][arp[e]] + 12), 0.22f, e % 2 ? 0.3f : -0.3f, rng);
        }
        for (int n : chords[c]) padNote(s.mix, duck, s.at(b0), s.beat * 4, float(n), 0.04f, 700);
    }
    static const Note melody[] = {
        {0, 0, 4, 76}, {0, 4, 4, 79},
        {1, 0, 3, 72}, {1, 3, 1, 74}, {1, 4, 4, 76},
        {2, 0, 4, 81}, {2, 4, 2, 79}, {2, 6, 2, 77},
        {3, 0, 6, 74}, {3, 6, 2, 71},
        {4, 0, 4, 76}, {4, 4, 4, 83},
        {5, 0, 2, 84}, {5, 2, 2, 83}, {5, 4, 4, 79},
        {6, 0, 3, 77}, {6, 3, 1, 76}, {6, 4, 4, 72},
        {7, 0, 4, 74}, {7, 4, 4, 71},
    };
    for (const Note& n : melody)
        epNote(keys, s.at(n.bar * 4 + n.start * 0.5f), n.len * s.beat * 0.5f, float(n.midi), 0.2f);

    pingPong(s.mix, keys, s.beat * 0.75f, 0.35f, 0.3f);
    std::vector<float>().swap(keys);
    master(clip, s);
}

}  // namespace rt::synth
