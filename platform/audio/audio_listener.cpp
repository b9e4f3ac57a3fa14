// The listener registers itself while enabled; the last one enabled is the one in use.
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio.h"

namespace rt {

void AudioListener::OnEnable() { Audio::addListener(this); }
void AudioListener::OnDisable() { Audio::removeListener(this); }
AudioListener::~AudioListener() { Audio::removeListener(this); }

}  // namespace rt
