// The audio folder's registrations: its component types and the loader scenes use for clip names.
#include "platform/audio/register.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/describe.h"

namespace rt {

void registerAudioTypes() {
    Registry::add<AudioSource>("AudioSource");
    Registry::add<AudioListener>("AudioListener");
    Assets::setLoader<AudioClip>(loadAudioClip);
}

}  // namespace rt
