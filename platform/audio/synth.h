// The synthesiser's registry: the game names its sounds here and says how each is made from
// the building blocks of synth_dsp.h. An effect is a short mono clip its recipe makes whole;
// a song is a score (synth_song.h) streamed block by block as it plays, never made whole.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth_dsp.h"

namespace rt::synth {

constexpr int kRate = 44100;  // frames per second of every synthesised clip

struct Song;

struct Effect {
    float seconds = 0;  // the length the recipe makes, known before it is made (frames(seconds))
    float peak = 0.9f;  // normalised to this peak, 0..1
    bool loop = false;  // made to repeat without a seam: no fades at its ends
    // Mono samples at kRate at any level; rng is seeded from the effect's name.
    std::vector<float> (*make)(Rng& rng) = nullptr;
};

// Adding a name again replaces it. Called by the game at start-up, before any clip loads.
void addEffect(const std::string& name, const Effect& e);
// The score is built once, here, and shared by every stream of it.
void addSong(const std::string& name, Song (*score)());

struct ClipInfo {
    std::string name;
    bool loop;  // repeats without a seam (songs, fire)
    bool song;
};
// Every sound added, in the order added.
std::vector<ClipInfo> clips();
bool exists(std::string_view name);
bool isSong(std::string_view name);
// Frames of a sound, known without making it (a song: one loop); 0 for an unknown name.
size_t framesOf(std::string_view name);

// Fills clip (name, rate, channels, samples): an effect as the game plays it; a song as one
// loop is heard from its second pass on (for tools and tests: the game streams songs).
// False when no such sound exists.
bool synthesize(std::string_view name, AudioClip& clip);

// The song's score; null for any other name.
std::shared_ptr<const Song> song(std::string_view name);
// A stream of the song from its start, looping; null for any other name.
std::unique_ptr<ClipStream> openSong(std::string_view name);

}  // namespace rt::synth
