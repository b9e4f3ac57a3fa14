// A song as the synthesiser plays it: a loop of bars with notes on our instruments, an echo
// bus and a master stage. The game writes scores with Song's calls; SongPlayer turns one into
// sound block by block, each note a voice that keeps its own state between blocks, so a song is
// never held whole (a few hundred KB of voices and echo lines instead of megabytes of samples).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rt::synth {

enum class Instrument : uint8_t { Kick, Snare, Hat, Crash, Bass, Pad, Lead, EPiano, Pluck };

// One note of a score. The fields an instrument does not use stay 0.
struct Note {
    uint32_t at = 0;  // frame in the loop where it starts
    Instrument kind = Instrument::Kick;
    float midi = 0;   // pitch (bass, pad, lead, electric piano, pluck)
    float len = 0;    // seconds the key is held (bass, pad, lead, electric piano)
    float gain = 1;
    float pan = 0;    // -1..1 (snare, hat, pluck)
    float tau = 0;    // s: the body's decay (kick), the envelope's (hat)
    float hz = 0;     // the filter's cutoff (hat, pad), the kick's pitch drop from
    float toHz = 0;   // the kick's pitch drop to
};

struct Song {
    float bpm = 120;
    int bars = 4;       // of 4 beats
    uint32_t seed = 1;  // noise of every voice derives from it
    // The pads dip after each kick and swell back: the dip's depth 0..1, once every duckBeats.
    float duckBeats = 1, duckDepth = 0;
    // The lead and electric piano go through a ping-pong echo: first repeat right, then left.
    float echoBeats = 0.75f, echoFeedback = 0.4f, echoWet = 0.3f;
    // Into the master's soft clipper: 1.2 over the loop's peak, so the mix goes in a little hot
    // for glue. Scores state it (mixPeak measures it) so a stream knows it from the start.
    float drive = 1;
    std::vector<Note> notes;

    Song(float beatsPerMinute, int barCount) : bpm(beatsPerMinute), bars(barCount) {}
    float beat() const { return 60.0f / bpm; }  // seconds
    size_t loopFrames() const;
    uint32_t at(float beats) const;  // frame of a beat in the loop

    // The instruments, started `beats` into the loop.
    void kick(float beats, float gain, float tau = 0.16f, float fromHz = 110, float toHz = 48);
    void snare(float beats, float gain);
    void hat(float beats, float gain, float tau, float pan, float hz = 8000);
    void crash(float beats, float gain);
    void bass(float beats, float len, float midi, float gain);
    void pad(float beats, float len, float midi, float gain, float cutoffHz);
    void lead(float beats, float len, float midi, float gain);    // through the echo
    void epiano(float beats, float len, float midi, float gain);  // through the echo
    void pluck(float beats, float midi, float gain, float pan);
};

// Plays a song from its start, looping, as a ClipStream. A note ringing past the loop's end
// rings on into the next pass, as a loop played on an instrument would.
class SongPlayer final : public ClipStream {
public:
    explicit SongPlayer(std::shared_ptr<const Song> song);
    ~SongPlayer() override;
    void render(float* out, size_t frames) override;
    // Notes dropped because every voice was busy (the oldest gives way); 0 for our scores.
    size_t dropped() const;
    // The mix before the master stage: no drive, no clipper (measuring a score's peak).
    void setRaw(bool raw);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The peak of the mix before the master stage over one loop heard from its second pass on;
// a score's drive is 1.2 over it.
float mixPeak(const Song& song);

}  // namespace rt::synth
