/*
 * Gives each test a clean engine and audio service, with the fixture's recorder as the device.
 * Types, sounds and the audio system are registered once per process, while engine and service
 * state is reset both before and after each test.
 */
#include "fixtures.h"

#include "gameplay/GameSounds.h"
#include "platform/audio/register.h"
#include "platform/core/log.h"

namespace rt::test {

AudioTest::AudioTest() {
    static AudioSystem system;
    static bool once = [] {
        registerAudioTypes();
        registerGameSounds();  // the game's own effects and songs: what its scenes name
        Engine::addSystem(&system);
        return true;
    }();
    (void)once;
    Engine::reset();
    Engine::setContentDir(std::string(RT_SOURCE_DIR) + "/tests/audio");
    Log::setStderr(false);
    Log::clear();
    Audio::reset();
    Audio::setBackend(&device);
}

AudioTest::~AudioTest() {
    Engine::reset();
    Audio::reset();
    // The recorder is a member and dies with the fixture, so the service must let go of it first.
    Audio::setBackend(nullptr);
    Log::setStderr(true);
}

AudioSource* AudioTest::source(const char* name, const char* clipName, bool loop) {
    GameObject* o = GameObject::Create(name);
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clip(clipName);
    s->loop = loop;
    return s;
}

AssetRef<AudioClip> clip(const char* name) { return Assets::ref<AudioClip>(name); }

}  // namespace rt::test
