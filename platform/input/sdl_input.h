// Feeds SDL's events into the input state: keyboard, mouse, touch fingers and game
// controllers (opened at start and when plugged in, closed when pulled out). Only the
// app's event loop includes this; no SDL header comes with it.
#pragma once

#include <cstddef>

union SDL_Event;

namespace rt {

// Starts SDL's game-controller support and opens every controller present.
void initSdlInput();
// Closes the controllers and lets go of what they held.
void shutdownSdlInput();
// One SDL event; the rest are ignored. Key repeats are dropped; focus loss releases everything.
void handleSdlInputEvent(const SDL_Event& e);
size_t sdlControllersOpen();

}  // namespace rt
