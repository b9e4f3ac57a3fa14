// Scores and their player: each note becomes a voice whose oscillators, filters and envelopes
// live in the voice, so a block of sound can stop anywhere and the next carries on. The echo
// keeps one delay line per side, the master stage is per sample: nothing needs the whole song.
#include "platform/audio/synth_song.h"

#include <algorithm>
#include <array>
#include <variant>

#include "platform/audio/synth_dsp.h"

namespace rt::synth {

// Turns songs into lists of timed notes and plays them as an endless stereo stream. The Song
// methods convert beat positions to frames and append notes. The player sorts those by start, and
// block by block it starts a voice for each note falling due, lets the live voices add into a
// stereo mix and a mono echo bus, then runs the echo and the soft clipper. Whatever must outlast a
// block sits in the voices, the echo lines and the position counters, so each render call resumes
// where the last one ended.
size_t Song::loopFrames() const { return frames(double(beat()) * 4 * bars); }
// Rounds to the nearest frame: with beat() at 0.5, beat 3 is 1.5 s, frame 66150. The frame is
// fixed when the note is added, so a later change in beat() would move the loop's end but not the
// notes already written. beats must not be negative, as the result is unsigned.
uint32_t Song::at(float beats) const { return uint32_t(frames(double(beats) * beat())); }

// fromHz is the sweep's extra height above toHz, not the pitch it starts at: KickVoice begins at
// fromHz + toHz.
void Song::kick(float beats, float gain, float tau, float fromHz, float toHz) {
    notes.push_back({.at = at(beats), .kind = Instrument::Kick, .gain = gain, .tau = tau, .hz = fromHz, .toHz = toHz});
}
void Song::snare(float beats, float gain) { notes.push_back({.at = at(beats), .kind = Instrument::Snare, .gain = gain, .pan = -0.05f}); }
// hz carries the noise filter's cutoff here; the same Note field holds the sweep for a kick and
// the low-pass cutoff for a pad.
void Song::hat(float beats, float gain, float tau, float pan, float hz) {
    notes.push_back({.at = at(beats), .kind = Instrument::Hat, .gain = gain, .pan = pan, .tau = tau, .hz = hz});
}
void Song::crash(float beats, float gain) { notes.push_back({.at = at(beats), .kind = Instrument::Crash, .gain = gain}); }
// Mixed units: beats is converted to frames, while len is stored as given and read by the envelope
// as seconds. The same holds for pad, lead and epiano.
void Song::bass(float beats, float len, float midi, float gain) {
    notes.push_back({.at = at(beats), .kind = Instrument::Bass, .midi = midi, .len = len, .gain = gain});
}
void Song::pad(float beats, float len, float midi, float gain, float cutoffHz) {
    notes.push_back({.at = at(beats), .kind = Instrument::Pad, .midi = midi, .len = len, .gain = gain, .hz = cutoffHz});
}
void Song::lead(float beats, float len, float midi, float gain) {
    notes.push_back({.at = at(beats), .kind = Instrument::Lead, .midi = midi, .len = len, .gain = gain});
}
void Song::epiano(float beats, float len, float midi, float gain) {
    notes.push_back({.at = at(beats), .kind = Instrument::EPiano, .midi = midi, .len = len, .gain = gain});
}
// Takes no length: PluckVoice has a fixed duration and fades itself out.
void Song::pluck(float beats, float midi, float gain, float pan) {
    notes.push_back({.at = at(beats), .kind = Instrument::Pluck, .midi = midi, .gain = gain, .pan = pan});
}

namespace {

// Also the size of the player's scratch buffers, so block() must not be asked for more than this;
// render() does the splitting.
constexpr size_t kBlock = 256;   // frames rendered at a time
constexpr size_t kVoices = 96;   // voices sounding at once, at most (our scores use under 40)
constexpr size_t kPluckLine = 256;  // the plucked string's delay line: notes down to 172 Hz

// Where a voice writes a block: the stereo mix and the mono echo bus.
struct Bus {
    // Already advanced to the first frame the voice is to write, so voices index from 0. They add
    // to what is there and never assign, because other voices share the buffers.
    float* l;
    float* r;
    float* echo;
};

// Equal-power pan, -1..1; centre keeps unity (as Stereo::add).
void panGains(float pan, float& gl, float& gr) {
    // Maps pan to an angle from 0 to a quarter turn. At pan 0 both gains are 0.7071 * 1.4142 = 1;
    // at pan 1 the left is 0 and the right 1.414, which keeps the sum of squares at 2.
    float th = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * float(kTau / 8);
    gl = std::cos(th) * 1.41421356f;
    gr = std::sin(th) * 1.41421356f;
}

// The pattern the voices share: the constructor copies what it needs from the note, length() tells
// the total frames, and run() adds n frames starting at the voice's own frame i. The envelopes and
// oscillators advance once per frame, so successive runs must be contiguous, without gaps or
// repeats.
struct KickVoice {
    Svf click;
    Decay pitch{0.028f}, body, tick{0.002f};
    double ph = 0;
    float gain, from, to;
    explicit KickVoice(const Note& n) : body(n.tau), gain(n.gain), from(n.hz), to(n.toHz) {}
    static size_t length(const Note&) { return frames(0.45); }
    void run(Bus b, size_t i, size_t n, Rng& rng) {
        for (size_t j = 0; j < n; ++j, ++i) {
            float t = float(i) / kFs;
            // With from 110 and to 48 the pitch starts near 158 Hz, is about 88 Hz after 0.028 s
            // and settles towards 48. Summing the phase step by step keeps the wave continuous
            // while the frequency moves.
            ph += (to + from * pitch.next()) / kFs;
            click.run(rng.white(), 3000, 0.7f);
            float x = sinTurns(ph) * attack(t, 0.001f) * body.next() + click.lp * tick.next() * 0.3f;
            float v = softClip(1.5f * x) * gain;
            b.l[j] += v;
            b.r[j] += v;
        }
    }
};

struct SnareVoice {
    Svf f;
    Decay toneEnv{0.045f}, noiseEnv{0.09f};
    float gain, gl, gr;
    explicit SnareVoice(const Note& n) : gain(n.gain) { panGains(n.pan, gl, gr); }
    static size_t length(const Note&) { return frames(0.3); }
    void run(Bus b, size_t i, size_t n, Rng& rng) {
        for (size_t j = 0; j < n; ++j, ++i) {
            float t = float(i) / kFs;
            float tone = (sinTurns(185.0 * t) + 0.5f * sinTurns(330.0 * t)) * toneEnv.next() * 0.4f;
            f.run(rng.white(), 2500, 0.6f);
            float noise = (f.bp + 0.5f * f.hp) * noiseEnv.next() * 0.6f;
            float v = (tone + noise) * attack(t, 0.0007f) * gain;
            b.l[j] += v * gl;
            b.r[j] += v * gr;
        }
    }
};

struct HatVoice {
    Svf f;
    Decay env;
    float gain, hz, gl, gr;
    explicit HatVoice(const Note& n) : env(n.tau), gain(n.gain), hz(n.hz) { panGains(n.pan, gl, gr); }
    // Eight time constants: the envelope is down to about 0.0003 when the voice ends, so the cut
    // is not heard.
    static size_t length(const Note& n) { return frames(n.tau * 8); }
    void run(Bus b, size_t i, size_t n, Rng& rng) {
        for (size_t j = 0; j < n; ++j, ++i) {
            float t = float(i) / kFs;
            f.run(rng.white(), hz, 0.7f);
            float v = f.hp * attack(t, 0.0005f) * env.next() * gain;
            b.l[j] += v * gl;
            b.r[j] += v * gr;
        }
    }
};

struct CrashVoice {
    Svf fl, fr;
    Decay env{0.9f};
    float gain;
    explicit CrashVoice(const Note& n) : gain(n.gain) {}
    static size_t length(const Note&) { return frames(2.5); }
    void run(Bus b, size_t i, size_t n, Rng& rng) {
        for (size_t j = 0; j < n; ++j, ++i) {
            float t = float(i) / kFs, e = attack(t, 0.002f) * env.next() * gain;
            fl.run(rng.white(), 5000, 0.7f);
            fr.run(rng.white(), 5000, 0.7f);
            b.l[j] += fl.hp * e;  // separate noise per side: a wide cymbal
            b.r[j] += fr.hp * e;
        }
    }
};

struct BassVoice {
    Saw saw;
    Svf f;
    Decay cutoff{0.07f};
    Adsr env;
    double sub = 0;
    float hz, gain;
    explicit BassVoice(const Note& n) : env(n.len, 0.003f, 0.2f, 0.8f, 0.015f), hz(midiHz(n.midi)), gain(n.gain) {}
    static size_t length(const Note& n) { return frames(n.len + 0.08f); }
    // The voice's frame index is not needed, since the envelope, oscillator and phase keep their
    // own time.
    void run(Bus b, size_t, size_t n, Rng&) {
        for (size_t j = 0; j < n; ++j) {
            f.run(saw.next(hz), 250 + 1600 * cutoff.next(), 2.2f);
            // This sine runs at the note's own frequency, not an octave below; it restores the
            // body the filter takes away as its cutoff falls from 1850 towards 250 Hz.
            sub += hz / kFs;
            float v = (f.lp + 0.5f * sinTurns(sub)) * env.next() * gain;
            b.l[j] += v;
            b.r[j] += v;
        }
    }
};

// A warm chord note: two detuned saws, one per side, ducked by the kick.
struct PadVoice {
    // Starting half a cycle apart keeps the two sides different from the first sample, before the
    // detuning has had time to separate them.
    Saw a{0.1}, b{0.6};
    Svf fa, fb;
    Adsr env;
    float hz, gain, cutoff, duckPeriod, duckDepth;
    // Not wrapped at the loop's end: a tail that runs over keeps counting, and stays in step with
    // the next pass's beats as long as the loop holds a whole number of duck periods.
    uint32_t at;  // the note's frame in the loop: the duck follows the beat from there
    PadVoice(const Note& n, const Song& s)
        : env(n.len, 0.25f, 1.0f, 0.8f, 0.3f), hz(midiHz(n.midi)), gain(n.gain), cutoff(n.hz), duckPeriod(s.duckBeats * s.beat()),
          duckDepth(s.duckDepth), at(n.at) {}
    static size_t length(const Note& n) { return frames(n.len + 1.0f); }
    void run(Bus bus, size_t i, size_t n, Rng&) {
        for (size_t j = 0; j < n; ++j, ++i) {
            // With a depth of 0.6 the gain is 0.4 right on the beat and about 0.78 after 0.12 s.
            // duckPeriod must be above 0, as fmod by zero gives NaN.
            float duck = 1.0f - duckDepth * decay(std::fmod(float(at + i) / kFs, duckPeriod), 0.12f);
            float e = env.next() * gain * duck;
            fa.run(a.next(hz * 1.004f), cutoff, 0.8f);
            fb.run(b.next(hz * 0.996f), cutoff, 0.8f);
            bus.l[j] += fa.lp * e;
            bus.r[j] += fb.lp * e;
        }
    }
};

struct LeadVoice {
    Pulse p;
    Saw s;
    Svf f;
    Decay cutoff{0.12f};
    Adsr env;
    Lfo vibrato{5};
    float base, gain;
    explicit LeadVoice(const Note& n) : env(n.len, 0.005f, 0.12f, 0.55f, 0.06f), base(midiHz(n.midi)), gain(n.gain) {}
    static size_t length(const Note& n) { return frames(n.len + 0.3f); }  // release 0.06 s: gone by 0.3 s
    void run(Bus b, size_t i, size_t n, Rng&) {
        for (size_t j = 0; j < n; ++j, ++i) {
            float t = float(i) / kFs;
            // Advanced even during the first 0.15 s, when it is not applied, so the vibrato's
            // phase depends only on the age of the note.
            float wobble = vibrato.next();
            float vib = t > 0.15f ? 1.0f + 0.004f * wobble : 1.0f;
            float x = 0.5f * p.next(base * vib, 0.3f) + 0.5f * s.next(base * vib * 1.003f);
            f.run(x, 1200 + 2400 * cutoff.next(), 1.0f);
            // Goes to the echo bus alone; block() adds that bus to both sides, which is how the
            // dry note reaches the mix.
            b.echo[j] += f.lp * env.next() * gain;
        }
    }
};

// Electric-piano tone: a sine phase-modulated by itself, brightness fading, plus a tine.
struct EPianoVoice {
    Decay bright{0.35f}, tine{0.03f}, ring{1.2f}, release{0.25f};
    float hz, len, gain;
    explicit EPianoVoice(const Note& n) : hz(midiHz(n.midi)), len(n.len), gain(n.gain) {}
    static size_t length(const Note& n) { return frames(n.len + 1.2f); }
    void run(Bus b, size_t i, size_t n, Rng&) {
        for (size_t j = 0; j < n; ++j, ++i) {
            float t = float(i) / kFs;
            double turns = double(hz) * t;
            float index = 2.0f * bright.next();
            float x = std::sin(float(kTau) * float(turns - std::floor(turns)) + index * sinTurns(turns)) +
                      0.12f * sinTurns(7 * turns) * tine.next();
            // release.next() is evaluated only once t passes len, so the release starts from 1 at
            // that moment. Calling it on every frame would have it mostly decayed by then and the
            // note would drop abruptly.
            float e = attack(t, 0.002f) * ring.next() * (t > len ? release.next() : 1.0f);
            b.echo[j] += x * e * gain;
        }
    }
};

// Plucked string (Karplus-Strong): a noise burst circulating in a damped delay line.
struct PluckVoice {
    // Only the first period entries are filled and read; the rest stay unset.
    std::array<float, kPluckLine> line;
    size_t period, p = 0;
    float gain, gl, gr;
    PluckVoice(const Note& n, Rng& rng)
        : period(std::clamp<size_t>(size_t(kFs / midiHz(n.midi) + 0.5f), 2, kPluckLine)), gain(n.gain) {
        panGains(n.pan, gl, gr);
        OnePole soft;
        // Draws from the voice's generator, which must therefore be seeded before this constructor
        // runs.
        for (size_t k = 0; k < period; ++k) line[k] = soft.lp(rng.white(), 3000);
    }
    static size_t length(const Note&) { return frames(1.6); }
    void run(Bus b, size_t i, size_t n, Rng&) {
        // Must equal the length the player gives the voice: the fade counts down to total, and
        // total - i is unsigned and would wrap beyond it. The argument is a blank note, which
        // length() ignores.
        const size_t total = length({}), fade = frames(0.2);
        for (size_t j = 0; j < n; ++j, ++i) {
            float v = line[p];
            // Averaging neighbouring samples is a gentle low-pass, so the high partials die first,
            // as on a real string; 0.995 makes the rest fade too. The old value was taken into v
            // before this overwrites it.
            line[p] = 0.995f * 0.5f * (line[p] + line[(p + 1) % period]);
            p = (p + 1) % period;
            float e = attack(float(i) / kFs, 0.002f) * (i + fade > total ? float(total - i) / float(fade) : 1.0f);
            b.l[j] += v * e * gain * gl;
            b.r[j] += v * e * gain * gr;
        }
    }
};

using VoiceState = std::variant<KickVoice, SnareVoice, HatVoice, CrashVoice, BassVoice, PadVoice, LeadVoice, EPianoVoice, PluckVoice>;

struct Voice {
    // 64 bits because it counts on through the passes: 32 bits would wrap after about 27 hours.
    uint64_t start = 0;  // song frame of its first sample
    size_t done = 0, length = 0;
    Rng rng{1};
    // A placeholder so that a Voice can be default-constructed, which the variant's first type
    // does not allow; start() replaces it at once.
    VoiceState state{std::in_place_type<BassVoice>, Note{}};
};

VoiceState makeState(const Note& n, const Song& s, Rng& rng) {
    switch (n.kind) {
        case Instrument::Kick: return KickVoice(n);
        case Instrument::Snare: return SnareVoice(n);
        case Instrument::Hat: return HatVoice(n);
        case Instrument::Crash: return CrashVoice(n);
        case Instrument::Bass: return BassVoice(n);
        case Instrument::Pad: return PadVoice(n, s);
        case Instrument::Lead: return LeadVoice(n);
        case Instrument::EPiano: return EPianoVoice(n);
        case Instrument::Pluck: return PluckVoice(n, rng);
    }
    return BassVoice(n);
}

// Must pick the same voice type as makeState() for each kind, or a voice would be cut short or run
// past its end.
size_t lengthOf(const Note& n) {
    switch (n.kind) {
        case Instrument::Kick: return KickVoice::length(n);
        case Instrument::Snare: return SnareVoice::length(n);
        case Instrument::Hat: return HatVoice::length(n);
        case Instrument::Crash: return CrashVoice::length(n);
        case Instrument::Bass: return BassVoice::length(n);
        case Instrument::Pad: return PadVoice::length(n);
        case Instrument::Lead: return LeadVoice::length(n);
        case Instrument::EPiano: return EPianoVoice::length(n);
        case Instrument::Pluck: return PluckVoice::length(n);
    }
    // A kind outside the enumeration gets length 0, so block() removes its voice without rendering
    // a frame.
    return 0;
}

// The master: the soft clipper's output peaks at softClip(1.2) when the mix peaks where the
// drive expects; scaled so that this comes out at 0.89 of full scale.
const float kOutGain = 0.89f / softClip(1.2f);

}  // namespace

// Holds the playing position and the live voices. Times called song frames count up from the first
// sample rendered and do not restart at the loop.
struct SongPlayer::Impl {
    std::shared_ptr<const Song> song;
    std::vector<uint32_t> order;  // notes by start frame
    size_t loop = 0;
    uint64_t pos = 0;        // song frames rendered so far
    uint64_t loopStart = 0;  // song frame of this pass's start
    size_t next = 0;         // the next note of this pass to start (index into order)
    std::vector<Voice> voices;
    // Counts voices cut off to make room; the new note itself still plays.
    size_t dropped = 0;
    bool raw = false;
    // The echo: a line of the bus and one per side, one delay long.
    size_t delay = 1;
    std::vector<float> dry, dl, dr;
    OnePole damp;
    std::array<float, kBlock> l{}, r{}, echo{};

    // loop is computed from the member song, which is declared first and so already holds the
    // moved pointer. At least one frame, so that loopStart moves forward with each pass.
    explicit Impl(std::shared_ptr<const Song> s) : song(std::move(s)), loop(std::max<size_t>(1, song->loopFrames())) {
        // A note at or past the loop's end is left out: it would fall within the next pass, and
        // that pass's first notes would wait behind it in the order.
        for (uint32_t i = 0; i < song->notes.size(); ++i)
            if (song->notes[i].at < loop) order.push_back(i);
        // Breaking ties by index gives one definite order, which std::sort alone does not promise
        // for equal elements.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return song->notes[a].at != song->notes[b].at ? song->notes[a].at < song->notes[b].at : a < b;  // as written, on a tie
        });
        voices.reserve(kVoices);
        // At least one frame, since positions are taken modulo the delay. Three quarters of a beat
        // at 0.5 s per beat gives 16538 frames.
        delay = std::max<size_t>(1, frames(double(song->echoBeats) * song->beat()));
        dry.assign(delay, 0.0f);
        dl.assign(delay, 0.0f);
        dr.assign(delay, 0.0f);
    }

    void start(uint32_t index, uint64_t at) {
        const Note& n = song->notes[index];
        if (voices.size() == kVoices) {  // every voice busy: the oldest gives way
            auto oldest = std::min_element(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) { return a.start < b.start; });
            *oldest = std::move(voices.back());
            voices.pop_back();
            ++dropped;
        }
        // Mixes the song's seed with the note's index: different notes get different noise, while
        // the same note sounds alike in each pass.
        uint32_t h = song->seed ^ (index * 0x9E3779B9u);
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        Voice& v = voices.emplace_back();
        v.start = at;
        v.length = lengthOf(n);
        v.rng = Rng(h);
        // Comes after the seeding above, because a pluck draws its noise burst while it is being
        // built.
        v.state = makeState(n, *song, v.rng);
    }

    // Renders n frames, at most kBlock, into out as interleaved left and right. Notes are started
    // first, then voices are mixed, then the echo and master run over the sum.
    void block(float* out, size_t n) {
        std::fill_n(l.begin(), n, 0.0f);
        std::fill_n(r.begin(), n, 0.0f);
        std::fill_n(echo.begin(), n, 0.0f);
        // Starts each note due before the block's end. The wrap happens as soon as the pass's last
        // note has started, so loopStart can lie ahead of pos; a loop shorter than a block may
        // wrap several times here. An empty order has no note to look up.
        while (!order.empty()) {
            if (next == order.size()) {
                next = 0;
                loopStart += loop;
            }
            const uint64_t at = loopStart + song->notes[order[next]].at;
            if (at >= pos + n) break;
            start(order[next++], at);
        }
        for (size_t k = 0; k < voices.size();) {
            Voice& v = voices[k];
            // Places the note on its exact frame: with pos 512, n 256 and a start at 600, the
            // voice writes from offset 88 for at most 168 frames. The offset stays below n because
            // only notes starting before pos + n were admitted.
            const size_t off = v.start > pos ? size_t(v.start - pos) : 0;
            const size_t count = std::min(n - off, v.length - v.done);
            std::visit([&](auto& s) { s.run(Bus{&l[off], &r[off], &echo[off]}, v.done, count, v.rng); }, v.state);
            v.done += count;
            if (v.done >= v.length) {
                // The last voice fills the gap, so k stays put to let that one run as well.
                v = std::move(voices.back());
                voices.pop_back();
            } else {
                ++k;
            }
        }
        const float fb = song->echoFeedback, wet = song->echoWet;
        for (size_t j = 0; j < n; ++j) {
            const uint64_t i = pos + j;
            const size_t k = size_t(i % delay);
            const float delayed = dry[k];  // the bus one delay back
            dry[k] = echo[j];
            // The right line is fed by the bus and the left line's feedback, the left by the right
            // one delay later. Leaving out the damping, an impulse of 1 returns as 1 on the right,
            // 1 on the left, then fb on the right and fb on the left, each one delay apart. Before
            // the first delay has passed the lines are silent.
            if (i >= delay) {
                float right = damp.lp(delayed + fb * dl[k], 3500);
                // Takes the old right value, so it must come before dr[k] is overwritten.
                dl[k] = dr[k];
                dr[k] = right;
            }
            l[j] += echo[j] + wet * dl[k];
            r[j] += echo[j] + wet * dr[k];
        }
        if (raw) {
            for (size_t j = 0; j < n; ++j) {
                out[2 * j] = l[j];
                out[2 * j + 1] = r[j];
            }
        } else {
            const float drive = song->drive;
            for (size_t j = 0; j < n; ++j) {
                // softClip(1.2) is about 0.854, which makes kOutGain about 1.042; a fully
                // saturated sample would exceed 1, hence the clamp.
                out[2 * j] = std::clamp(softClip(l[j] * drive) * kOutGain, -1.0f, 1.0f);
                out[2 * j + 1] = std::clamp(softClip(r[j] * drive) * kOutGain, -1.0f, 1.0f);
            }
        }
        // Last, since the note starts, voice offsets and echo slots above count from the block's
        // beginning.
        pos += n;
    }
};

// song must not be null: Impl reads it while being built.
SongPlayer::SongPlayer(std::shared_ptr<const Song> song) : impl_(std::make_unique<Impl>(std::move(song))) {}
// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
SongPlayer::~SongPlayer() = default;

// out must hold two floats per frame. The parameter hides the frames() function inside this body.
void SongPlayer::render(float* out, size_t frames) {
    while (frames > 0) {
        const size_t n = std::min(frames, kBlock);
        impl_->block(out, n);
        out += 2 * n;
        frames -= n;
    }
}

size_t SongPlayer::dropped() const { return impl_->dropped; }
void SongPlayer::setRaw(bool raw) { impl_->raw = raw; }

// Measures the mix before drive and clipping. The player wants shared ownership, so it gets its
// own copy of the song. Blocks that begin in the first pass are rendered but not measured, because
// tails and echoes from the loop's end are only present from the second pass on.
float mixPeak(const Song& song) {
    SongPlayer p(std::make_shared<const Song>(song));
    p.setRaw(true);
    const size_t loop = song.loopFrames();
    std::vector<float> buf(2 * kBlock);
    float peak = 0;
    for (size_t done = 0; done < 2 * loop; done += kBlock) {
        const size_t n = std::min(kBlock, 2 * loop - done);
        p.render(buf.data(), n);
        if (done >= loop)
            for (size_t j = 0; j < 2 * n; ++j) peak = std::max(peak, std::fabs(buf[j]));
    }
    return peak;
}

}  // namespace rt::synth
