// Steady audio frames allocate nothing: a looping source wrapping, a positioned source
// re-levelled as the listener moves, one-shots and point clips running out.
#include <atomic>

#include "tests/support/counting_alloc.h"
#include "fixtures.h"
#include "platform/audio/audio_listener.h"

using namespace rt;
using namespace rt::test;

TEST_F(AudioTest, SteadyFramesAllocateNothing) {
    long probe = g_allocs;
    GameObject* ears = GameObject::Create("Camera");
    ASSERT_GT(g_allocs, probe) << "the counter sees allocations";
    ears->AddComponent<AudioListener>();
    AudioSource* loop = source("Loop", "sfx/button", true);
    AudioSource* car = source("Car", "sfx/fire", true);
    car->spatialBlend = 1;
    car->gameObject().transform().setPosition({3, 0, 4});
    loop->Play();
    car->Play();
    for (int i = 0; i < 8; ++i) loop->PlayOneShot(clip("sfx/hit"));
    for (int i = 0; i < 8; ++i) Audio::playClipAtPoint(clip("sfx/punch1").ptr, {float(i), 0, 2}, 1);
    Engine::runFrames(5);  // settle first-frame work

    long before = g_allocs;
    for (int f = 0; f < 300; ++f) {
        ears->transform().setPosition({0, 0, float(f % 50) * 0.1f});
        Engine::frame(1.0f / 60);
    }
    EXPECT_EQ(g_allocs - before, 0);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(loop->oneShotsPlaying(), 0u);
    EXPECT_EQ(Audio::pointVoices(), 0u);
}
