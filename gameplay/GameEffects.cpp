// The game's sound effects, each built from a few layers of the synthesiser's blocks: a pitched
// body for weight, filtered noise for texture, a short transient for the attack. Each is named
// with its length (what its recipe makes, so a clip is timed before it is made) and its peak.
#include "gameplay/GameSounds.h"

#include "platform/audio/synth.h"
#include "platform/audio/synth_dsp.h"

namespace rt {
namespace {

using namespace synth;

// A blow: a low sine body whose pitch drops fast, a noise burst whose filter closes,
// and a bright slap at the very start.
struct Blow {
    float bodyFrom, bodyTo, pitchTau, bodyTau;  // Hz, Hz, s, s
    float noiseFrom, noiseTo, noiseTau;         // Hz, Hz, s
    float slap;                                 // 0..1
    float length;                               // s
};

std::vector<float> blow(Rng& rng, const Blow& b, float delay = 0) {
    std::vector<float> out(frames(b.length + delay), 0.0f);
    Svf noiseF, slapF;
    double phase = 0;
    for (size_t i = frames(delay); i < out.size(); ++i) {
        float t = float(i) / kFs - delay;
        float f = b.bodyTo + (b.bodyFrom - b.bodyTo) * decay(t, b.pitchTau);
        phase += f / kFs;
        float body = float(std::sin(kTau * phase)) * attack(t, 0.001f) * decay(t, b.bodyTau);
        noiseF.run(rng.white(), b.noiseTo + (b.noiseFrom - b.noiseTo) * decay(t, 0.03f), 0.9f);
        float noise = noiseF.lp * attack(t, 0.0015f) * decay(t, b.noiseTau);
        slapF.run(rng.white(), 2500.0f, 0.7f);
        float slap = slapF.hp * decay(t, 0.004f);
        float x = body * 0.9f + noise * 0.7f + slap * b.slap;
        out[i] = std::tanh(1.6f * x);
    }
    return out;
}

std::vector<float> whooshLayer(Rng& rng, float length, float lowHz, float highHz, float gain) {
    std::vector<float> out(frames(length), 0.0f);
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        float x = float(i) / float(out.size());
        float shape = std::pow(std::sin(float(kTau / 2) * std::pow(x, 0.8f)), 2.0f);
        f.run(rng.white(), lowHz + (highHz - lowHz) * shape, 1.3f);
        out[i] = f.bp * shape * gain;
    }
    return out;
}

void mixInto(std::vector<float>& dst, const std::vector<float>& src, float gain = 1, size_t at = 0) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

std::vector<float> kick(Rng& rng) {
    auto out = whooshLayer(rng, 0.11f, 600, 2400, 0.35f);
    auto hitPart = blow(rng, {95, 42, 0.05f, 0.15f, 1800, 300, 0.05f, 0.3f, 0.40f}, 0.08f);
    mixInto(out, hitPart);
    return out;
}

std::vector<float> hit(Rng& rng) {
    std::vector<float> out(frames(0.22), 0.0f);
    Svf band, crack;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kFs;
        phase += (90 + 110 * decay(t, 0.02f)) / kFs;
        float body = float(std::sin(kTau * phase)) * decay(t, 0.05f);
        band.run(rng.white(), 1800, 1.0f);
        crack.run(rng.white(), 3500, 0.7f);
        float x = body * 0.8f + band.bp * decay(t, 0.035f) * 1.4f + crack.hp * decay(t, 0.003f) * 0.6f;
        out[i] = std::tanh(1.5f * x * attack(t, 0.0007f));
    }
    return out;
}

std::vector<float> gunshot(Rng& rng) {
    std::vector<float> dry(frames(0.9), 0.0f);
    Svf blast, room;
    double phase = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
        float t = float(i) / kFs;
        float crack = rng.white() * decay(t, 0.003f);
        blast.run(rng.white(), 500 + 9000 * decay(t, 0.04f), 0.8f);
        phase += (40 + 35 * decay(t, 0.08f)) / kFs;
        float boom = float(std::sin(kTau * phase)) * decay(t, 0.12f);
        room.run(rng.white(), 700, 0.7f);
        dry[i] = crack + blast.lp * decay(t, 0.07f) * 0.9f + boom * 0.8f + room.lp * decay(t, 0.35f) * 0.25f;
    }
    // Two slap-back echoes off nearby walls, darker than the shot.
    std::vector<float> out = dry;
    OnePole dark;
    for (auto [delay, gain] : {std::pair{0.09f, 0.25f}, std::pair{0.17f, 0.12f}}) {
        size_t d = frames(delay);
        for (size_t i = d; i < out.size(); ++i) out[i] += dark.lp(dry[i - d], 1800) * gain;
    }
    for (float& x : out) x = std::tanh(1.4f * x);
    return out;
}

std::vector<float> gunhit(Rng& rng) {
    std::vector<float> out(frames(0.3), 0.0f);
    Svf crack;
    double phase = 0;
    const float ring[3][3] = {{1530, 0.07f, 0.18f}, {2410, 0.05f, 0.12f}, {3870, 0.04f, 0.08f}};
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kFs;
        crack.run(rng.white(), 3000, 0.7f);
        phase += (110 + 110 * decay(t, 0.02f)) / kFs;
        float x = crack.hp * decay(t, 0.004f) + float(std::sin(kTau * phase)) * decay(t, 0.06f) * 0.7f;
        for (auto& r : ring) x += float(std::sin(kTau * r[0] * t)) * decay(t, r[1]) * r[2];
        out[i] = std::tanh(1.5f * x * attack(t, 0.0005f));
    }
    return out;
}

std::vector<float> explosion(Rng& rng) {
    const float len = 3.2f;
    std::vector<float> out(frames(len), 0.0f);
    Svf crackF, blastF, rumbleF;
    ValueNoise wobble(rng.next(), 0.09f);
    Grain debris;
    float brown = 0;
    double sub = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kFs;
        crackF.run(rng.white(), 7000, 0.7f);
        float crack = crackF.lp * decay(t, 0.006f) * 0.8f;
        blastF.run(rng.white(), 120 + 4000 * decay(t, 0.18f), 0.7f);
        float blast = blastF.lp * attack(t, 0.004f) * (0.7f * decay(t, 0.35f) + 0.3f * decay(t, 1.3f));
        brown = brown * 0.997f + rng.white() * 0.06f;  // leaky integration: brown noise that cannot drift
        rumbleF.run(brown, 90, 0.8f);
        float rumble = rumbleF.lp * 2.2f * attack(t, 0.02f) * decay(t, 1.1f);
        sub += 42.0 / kFs;
        float subTone = float(std::sin(kTau * sub)) * (0.6f + 0.4f * wobble.next()) * decay(t, 0.6f) * attack(t, 0.01f);
        // Falling debris: sparse bright grains, thinning out.
        if (t > 0.15f && t < 2.6f && rng.uniform() < 40.0f * decay(t, 0.8f) / kFs)
            debris.trigger(rng.uniform(0.05f, 0.2f) * decay(t, 1.0f), rng.uniform(0.003f, 0.01f), rng.uniform(1500, 5000), 2.0f);
        float x = crack + blast * 1.1f + rumble + subTone * 0.5f + debris.next(rng) * 3.0f;
        out[i] = std::tanh(1.3f * x);
    }
    return out;
}

std::vector<float> fire(Rng& rng) {
    const float len = 4.0f, fade = 0.5f;
    std::vector<float> out(frames(len + fade), 0.0f);
    Svf roarLp, roarBp, hissF;
    ValueNoise swell(rng.next(), 0.15f), flicker(rng.next(), 0.04f);
    Grain crackle, pop;
    for (size_t i = 0; i < out.size(); ++i) {
        float w = rng.white();
        float m = 0.55f + 0.45f * swell.next();
        roarLp.run(w, 500, 0.7f);
        roarBp.run(w, 250, 1.2f);
        hissF.run(rng.white(), 3000, 0.7f);
        float bed = (roarLp.lp * 1.2f + roarBp.bp * 0.8f) * m + hissF.hp * 0.05f * (0.5f + flicker.next());
        if (rng.uniform() < 18.0f / kFs) {
            float u = rng.uniform();
            crackle.trigger(0.2f + 0.5f * u * u, rng.uniform(0.002f, 0.006f), rng.uniform(2000, 6000), 1.8f);
        }
        if (rng.uniform() < 3.0f / kFs) pop.trigger(rng.uniform(0.3f, 0.6f), 0.01f, rng.uniform(700, 1200), 1.5f);
        out[i] = bed + crackle.next(rng) * 1.6f + pop.next(rng) * 1.2f;
    }
    crossfadeLoop(out, frames(len), frames(fade));
    return out;
}

std::vector<float> button(Rng& rng) {
    std::vector<float> out(frames(0.09), 0.0f);
    Svf click;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kFs;
        click.run(rng.white(), 5000, 0.7f);
        out[i] = float(std::sin(kTau * 1250 * t)) * decay(t, 0.018f) + float(std::sin(kTau * 2500 * t)) * decay(t, 0.008f) * 0.3f +
                 click.hp * decay(t, 0.0015f) * 0.3f;
        out[i] *= attack(t, 0.0005f);
    }
    return out;
}

// A bright plucked tone: fundamental plus quickly fading upper partials.
void pluck(std::vector<float>& out, float at, float hz, float tau, float gain) {
    size_t start = frames(at);
    size_t n = std::min(out.size() - std::min(out.size(), start), frames(tau * 7));
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / kFs;
        float x = float(std::sin(kTau * hz * t)) + 0.5f * float(std::sin(kTau * 2 * hz * t)) * decay(t, 0.1f) +
                  0.25f * float(std::sin(kTau * 3 * hz * t)) * decay(t, 0.05f);
        out[start + i] += x * attack(t, 0.003f) * decay(t, tau) * gain;
    }
}

void echo(std::vector<float>& v, float seconds, float gain) {
    size_t d = frames(seconds);
    for (size_t i = d; i < v.size(); ++i) v[i] += v[i - d] * gain;
}

std::vector<float> success(Rng&) {
    std::vector<float> out(frames(1.7), 0.0f);
    const float c5 = midiHz(72), e5 = midiHz(76), g5 = midiHz(79), c6 = midiHz(84);
    float step = 0.1f, at = 0;
    for (float hz : {c5, e5, g5, c6}) { pluck(out, at, hz, 0.25f, 0.5f); at += step; }
    for (float hz : {c5, e5, g5, c6}) pluck(out, 0.45f, hz, 0.6f, 0.35f);
    pluck(out, 0.45f, midiHz(96), 0.2f, 0.15f);  // sparkle two octaves up
    echo(out, 0.12f, 0.25f);
    for (float& x : out) x = std::tanh(x);
    return out;
}

std::vector<float> fail(Rng&) {
    std::vector<float> out(frames(1.9), 0.0f);
    struct N { float at, len, note; };
    const N notes[] = {{0.0f, 0.28f, 67}, {0.3f, 0.28f, 66}, {0.6f, 0.28f, 65}, {0.9f, 0.9f, 64}};
    for (const N& n : notes) {
        Saw saw;
        Svf f;
        size_t start = frames(n.at), count = std::min(out.size() - start, frames(n.len + 0.15f));
        for (size_t i = 0; i < count; ++i) {
            float t = float(i) / kFs;
            float vib = n.len > 0.5f && t > 0.2f ? 1.0f + 0.015f * float(std::sin(kTau * 5.5 * t)) : 1.0f;
            // The "wah": the filter opens at the start of each note and slowly closes.
            f.run(saw.next(midiHz(n.note) * vib), 300 + 1500 * (1 - decay(t, 0.06f)) * decay(t, n.len > 0.5f ? 0.5f : 0.25f), 2.0f);
            out[start + i] += f.lp * adsr(t, n.len, 0.015f, 0.3f, 0.8f, 0.04f) * 0.6f;
        }
    }
    for (float& x : out) x = std::tanh(1.2f * x);
    return out;
}

std::vector<float> footstep(Rng& rng) {
    std::vector<float> out(frames(0.14), 0.0f);
    Svf soft, grit;
    double phase = 0;
    float grain = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kFs;
        phase += (60 + 30 * decay(t, 0.02f)) / kFs;
        soft.run(rng.white(), 1100, 0.7f);
        grit.run(rng.white(), 4000, 0.7f);
        if (rng.uniform() < 300.0f / kFs) grain = rng.uniform(0.5f, 1.0f);
        grain *= 0.995f;
        out[i] = float(std::sin(kTau * phase)) * decay(t, 0.025f) * 0.6f + soft.lp * attack(t, 0.002f) * decay(t, 0.03f) * 0.9f +
                 grit.hp * grain * decay(t, 0.03f) * 0.25f;
    }
    return out;
}

std::vector<float> whoosh(Rng& rng) {
    auto out = whooshLayer(rng, 0.5f, 350, 2250, 1.0f);
    mixInto(out, whooshLayer(rng, 0.5f, 150, 600, 0.8f));
    return out;
}

std::vector<float> transform(Rng& rng) {
    const float rise = 2.0f;
    std::vector<float> out(frames(2.4), 0.0f);
    Saw s1(0.0), s2(0.33), s3(0.67);
    Svf tone, air;
    for (size_t i = 0; i < frames(rise); ++i) {
        float t = float(i) / kFs, x = t / rise;
        float hz = 70.0f * std::pow(2.0f, x * 1.8f);
        tone.run(s1.next(hz) + s2.next(hz * 1.007f) + s3.next(hz * 0.993f), 200 * std::pow(25.0f, x), 1.5f);
        air.run(rng.white(), 500 + 5500 * x * x, 2.0f);
        float cut = std::min(1.0f, (rise - t) / 0.01f);  // the riser stops dead at the impact
        out[i] = (tone.lp * 0.35f * std::pow(x, 1.5f) + air.bp * 0.6f * x * x) * cut;
    }
    auto impact = blow(rng, {60, 35, 0.1f, 0.25f, 2000, 300, 0.06f, 0.3f, 0.4f});
    mixInto(out, impact, 1.2f, frames(rise));
    return out;
}

std::vector<float> punch1(Rng& rng) { return blow(rng, {130, 58, 0.035f, 0.09f, 3000, 500, 0.03f, 0.35f, 0.30f}); }
std::vector<float> punch2(Rng& rng) { return blow(rng, {105, 48, 0.04f, 0.12f, 2200, 350, 0.04f, 0.25f, 0.35f}); }
std::vector<float> punch3(Rng& rng) { return blow(rng, {160, 70, 0.03f, 0.07f, 4200, 700, 0.022f, 0.50f, 0.25f}); }

}  // namespace

void registerGameEffects() {
    // Blows sit under full scale so that two at once over the music still leave the limiter little to do.
    addEffect("sfx/punch1", {0.30f, 0.6f, false, punch1});
    addEffect("sfx/punch2", {0.35f, 0.6f, false, punch2});
    addEffect("sfx/punch3", {0.25f, 0.6f, false, punch3});
    addEffect("sfx/kick", {0.48f, 0.7f, false, kick});
    addEffect("sfx/hit", {0.22f, 0.75f, false, hit});
    addEffect("sfx/gunshot", {0.9f, 0.9f, false, gunshot});
    addEffect("sfx/gunhit", {0.3f, 0.65f, false, gunhit});
    addEffect("sfx/explosion", {3.2f, 0.9f, false, explosion});
    addEffect("sfx/fire", {4.0f, 0.6f, true, fire});  // a bed under the action, not a blast
    addEffect("sfx/button", {0.09f, 0.6f, false, button});
    addEffect("sfx/success", {1.7f, 0.8f, false, success});
    addEffect("sfx/fail", {1.9f, 0.8f, false, fail});
    addEffect("sfx/footstep", {0.14f, 0.5f, false, footstep});
    addEffect("sfx/whoosh", {0.5f, 0.7f, false, whoosh});
    addEffect("sfx/transform", {2.4f, 0.9f, false, transform});
}

}  // namespace rt

namespace rt {

void registerGameSounds() {
    registerGameEffects();
    registerGameMusic();
}

}  // namespace rt
