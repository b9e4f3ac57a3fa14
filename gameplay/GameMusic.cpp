// The game's two songs. The level loop drives (128 BPM, A minor, four on the floor,
// octave-bouncing bass, a lead with echoes); the menu loop is calm (92 BPM, plucked
// arpeggios, electric-piano melody). Scores only: the synthesiser streams them as they play.
#include "gameplay/GameSounds.h"

#include "platform/audio/synth.h"
#include "platform/audio/synth_song.h"

namespace rt {
namespace {

using synth::Song;

// Into the master's soft clipper: 1.2 over each loop's peak (synth::mixPeak of the score; a
// test holds them to it, so a changed score cannot go out louder or softer unnoticed).
constexpr float kLevelDrive = 0.7137f;
constexpr float kMenuDrive = 1.1750f;

struct Line {
    int bar;
    float start, len;  // in eighths of a bar
    int midi;
};

Song levelSong() {
    Song s(128, 16);  // 16 bars at 128 BPM: exactly 30 s
    s.seed = 0x51A7E001;
    s.duckBeats = 1;  // on every beat
    s.duckDepth = 0.6f;
    s.echoBeats = 0.75f;
    s.echoFeedback = 0.4f;
    s.echoWet = 0.3f;
    s.drive = kLevelDrive;
    const int roots[4] = {33, 29, 36, 31};  // A1 F1 C2 G1: Am F C G
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    const int bounce[8] = {0, 12, 0, 12, 0, 12, 7, 12};
    const float eighth = s.beat() / 2;
    for (int bar = 0; bar < s.bars; ++bar) {
        const float b0 = float(bar * 4);
        const int c = bar % 4;
        const bool second = bar >= 8;  // the second half lifts: busier hats, an arpeggio
        if (bar == 0 || bar == 8) s.crash(b0, 0.13f);
        for (int beat = 0; beat < 4; ++beat) {
            s.kick(b0 + float(beat), 0.9f);
            if (beat == 1 || beat == 3) s.snare(b0 + float(beat), 0.5f);
        }
        for (int e = 0; e < 8; ++e) {
            const bool off = e % 2 == 1;
            if (bar % 2 == 1 && e == 7) s.hat(b0 + float(e) * 0.5f, 0.16f, 0.12f, 0.25f);  // open hat
            else s.hat(b0 + float(e) * 0.5f, off ? 0.2f : 0.1f, 0.014f, 0.25f);
            if (second) s.hat(b0 + float(e) * 0.5f + 0.25f, 0.06f, 0.01f, 0.35f);
            s.bass(b0 + float(e) * 0.5f, eighth * 0.85f, float(roots[c] + bounce[e]), 0.35f);
        }
        for (int n : chords[c]) s.pad(b0, s.beat() * 4, float(n), 0.05f, 900);
        if (second)
            for (int k = 0; k < 16; ++k) s.lead(b0 + float(k) * 0.25f, s.beat() * 0.2f, float(chords[c][k % 4 == 3 ? 1 : k % 4] + 12), 0.05f);
    }
    // A snare roll into the loop's restart.
    for (int k = 0; k < 8; ++k) s.snare(15 * 4 + 2 + float(k) * 0.25f, 0.2f + 0.04f * float(k));

    static const Line melody[] = {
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
    for (const Line& n : melody) s.lead(float(n.bar * 4) + n.start * 0.5f, n.len * eighth * 0.9f, float(n.midi), 0.18f);
    return s;
}

Song menuSong() {
    Song s(92, 8);  // 8 bars at 92 BPM: about 20.9 s
    s.seed = 0x3E7D0002;
    s.duckBeats = 2;  // on every other beat, with the kick
    s.duckDepth = 0.3f;
    s.echoBeats = 0.75f;
    s.echoFeedback = 0.35f;
    s.echoWet = 0.3f;
    s.drive = kMenuDrive;
    const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 69}};  // Cmaj7 Am7 Fmaj7 Gadd9
    const int bass[4] = {36, 45, 41, 43};
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < s.bars; ++bar) {
        const float b0 = float(bar * 4);
        const int c = bar % 4;
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0) {
                s.kick(b0 + float(beat), 0.5f, 0.2f, 70, 45);
                s.bass(b0 + float(beat), s.beat() * 1.8f, float(bass[c]), 0.22f);
            } else {
                s.hat(b0 + float(beat), 0.35f, 0.02f, -0.15f, 3000);  // rim
            }
        }
        for (int e = 0; e < 8; ++e) {
            s.hat(b0 + float(e) * 0.5f, e % 2 ? 0.08f : 0.05f, 0.035f, 0.3f, 6000);  // shaker
            s.pluck(b0 + float(e) * 0.5f, float(chords[c][arp[e]] + 12), 0.22f, e % 2 ? 0.3f : -0.3f);
        }
        for (int n : chords[c]) s.pad(b0, s.beat() * 4, float(n), 0.04f, 700);
    }
    static const Line melody[] = {
        {0, 0, 4, 76}, {0, 4, 4, 79},
        {1, 0, 3, 72}, {1, 3, 1, 74}, {1, 4, 4, 76},
        {2, 0, 4, 81}, {2, 4, 2, 79}, {2, 6, 2, 77},
        {3, 0, 6, 74}, {3, 6, 2, 71},
        {4, 0, 4, 76}, {4, 4, 4, 83},
        {5, 0, 2, 84}, {5, 2, 2, 83}, {5, 4, 4, 79},
        {6, 0, 3, 77}, {6, 3, 1, 76}, {6, 4, 4, 72},
        {7, 0, 4, 74}, {7, 4, 4, 71},
    };
    for (const Line& n : melody) s.epiano(float(n.bar * 4) + n.start * 0.5f, n.len * s.beat() * 0.5f, float(n.midi), 0.2f);
    return s;
}

}  // namespace

void registerGameMusic() {
    synth::addSong("music/level", levelSong);
    synth::addSong("music/menu", menuSong);
}

}  // namespace rt
