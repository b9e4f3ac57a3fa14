// Registers the audio component types and the clip loader.
#pragma once

namespace rt {
void registerAudioTypes();
}
