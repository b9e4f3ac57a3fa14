// Sources, one-shots, clips at a point and the recorder, against a recording device.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

using namespace rt;
using namespace rt::test;

namespace {
// One frame at 60 Hz, so the runs of 30 frames below are half a second.
constexpr float kFrame = 1.0f / 60;
}

TEST_F(AudioTest, MainClipRunsOnUnscaledTimePausesAndEnds) {
    AudioSource* s = source("Speaker", "sfx/success");  // 1.7 s
    float len = s->clip->length();
    s->Play();
    ASSERT_TRUE(device.only());
    EXPECT_EQ(device.only()->clip, "sfx/success");
    EXPECT_FALSE(device.only()->loop);

    Time::setTimeScale(0);  // a paused game still hears its sounds
    Engine::runFrames(30, kFrame);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);

    // The half second run while paused must not count: time stays at 0.5, and the device keeps the
    // voice, marked paused, instead of losing it.
    s->Pause();
    Engine::runFrames(30, kFrame);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    EXPECT_TRUE(device.only()->paused);

    s->UnPause();
    EXPECT_FALSE(device.only()->paused);
    // Half a second is already played, so about 1.2 s, or 72 frames, remain. Rounding down and
    // holding one frame back stops just inside the clip; the two frames after that carry it over
    // the end.
    Engine::runFrames(int((len - 0.5f) / kFrame) - 1, kFrame);
    EXPECT_TRUE(s->isPlaying()) << "still inside the clip";
    Engine::runFrames(2, kFrame);
    EXPECT_FALSE(s->isPlaying());
    // A finished clip rewinds to zero instead of resting at its length, and resuming after the
    // pause was not counted as another play.
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(device.live.empty());
    EXPECT_EQ(Audio::playCount("sfx/success"), 1u);
}

TEST_F(AudioTest, PlayRestartsAndStopEnds) {
    AudioSource* s = source("Speaker", "sfx/explosion");
    s->Play();
    Engine::runFrames(30, kFrame);
    // Played again half a second in, the source drops its first voice and starts from zero. Both
    // starts count as plays, hence 2 below.
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(device.live.size(), 1u) << "the first voice gave way";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(device.live.empty());
    EXPECT_EQ(Audio::playCount("sfx/explosion"), 2u);
}

TEST_F(AudioTest, LoopWrapsWithOneDeviceVoice) {
    AudioSource* s = source("Fire", "sfx/button", true);  // 0.09 s
    s->Play();
    // One second is about eleven passes of a 0.09 s clip, yet the device is asked to play once: it
    // does the looping itself, while the source only wraps its own time.
    Engine::runFrames(60, kFrame);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), s->clip->length());
    EXPECT_EQ(device.plays, 1);
    ASSERT_TRUE(device.only());
    EXPECT_TRUE(device.only()->loop);
}

TEST_F(AudioTest, LoopSwitchedOnOrOffWhilePlayingTakesEffectAtTheEnd) {
    // A source that played on enabling, then told to loop in Start, keeps going.
    AudioSource* s = source("Timer", "sfx/button");
    s->Play();
    // The voice was started without looping, and the recording device sets its loop flag only in
    // play(). Finding the flag true below therefore means that a new looping voice has replaced
    // the first.
    s->loop = true;
    Engine::runFrames(30, kFrame);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_TRUE(device.only());
    EXPECT_TRUE(device.only()->loop);
    // Loop switched off: the pass in progress finishes, then it stops.
    s->loop = false;
    // At most one whole pass can remain, wherever the clip stands, so its length plus a frame is
    // enough: 0.09 s gives 5 + 1 frames.
    Engine::runFrames(int(s->clip->length() / kFrame) + 1, kFrame);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(device.live.empty());
}

TEST_F(AudioTest, OneShotsLayerOnTopAndRingOutPastStop) {
    AudioSource* s = source("Dialogs", "sfx/fire", true);
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot(clip("sfx/button"), 0.5f);
    s->PlayOneShot(clip("sfx/punch1"));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 2u);
    EXPECT_EQ(device.live.size(), 3u);

    const auto& h = Audio::history();
    // History is in order of play: the looping main clip is entry 0, so the first one-shot is
    // entry 1. Its volume is the source's times its own, 0.8 * 0.5 = 0.4.
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[1].clip, "sfx/button");
    EXPECT_EQ(h[1].kind, PlayKind::OneShot);
    EXPECT_FLOAT_EQ(h[1].volume, 0.4f);
    EXPECT_EQ(h[1].object, "Dialogs");

    s->Stop();  // a click before a pause is still heard
    // Stop takes away only the main voice, so three live voices become two. The one-shots then end
    // by themselves within the 0.35 s run below.
    EXPECT_EQ(s->oneShotsPlaying(), 2u);
    EXPECT_EQ(device.live.size(), 2u);
    Engine::runFrames(int(0.35f / kFrame), kFrame);
    EXPECT_EQ(s->oneShotsPlaying(), 0u);

    s->PlayOneShot(clip("sfx/explosion"));
    s->gameObject().SetActive(false);  // disabling silences everything on it
    for (auto& [id, v] : device.live) EXPECT_NE(v.clip, "sfx/explosion");
    EXPECT_EQ(s->oneShotsPlaying(), 0u);
}

TEST_F(AudioTest, AninthOneShotCutsTheOldest) {
    AudioSource* s = source("Fighter", "sfx/punch1");
    // The main clip is never played here, so the one-shots get device voices 1 to 9. With eight
    // allowed at a time, the ninth pushes out voice 1.
    for (int i = 0; i < 9; ++i) s->PlayOneShot(clip("sfx/explosion"));
    EXPECT_EQ(s->oneShotsPlaying(), 8u);
    EXPECT_EQ(device.live.size(), 8u);
    EXPECT_FALSE(device.live.count(1)) << "the first voice was cut";
}

TEST_F(AudioTest, DisabledSourcesAndMissingClipsPlayNothingAndSaySo) {
    AudioSource* s = source("Speaker", "sfx/button");
    s->setEnabled(false);
    s->Play();
    s->PlayOneShot(clip("sfx/button"));
    AudioSource* empty = source("Empty", "sfx/button");
    empty->clip = {};
    empty->Play();
    empty->PlayOneShot({});
    EXPECT_TRUE(device.live.empty());
    // A refused play leaves no history entry either, only its log line.
    EXPECT_TRUE(Audio::history().empty());
    EXPECT_TRUE(Log::contains("audio: 'Speaker' cannot play while disabled"));
    EXPECT_TRUE(Log::contains("audio: 'Empty' Play with no clip"));
    EXPECT_TRUE(Log::contains("audio: 'Empty' PlayOneShot with no clip"));
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEachEnabling) {
    Scene* sc = SceneManager::loadFileNow(std::string(RT_SOURCE_DIR) + "/tests/audio/scenes/camera.json");
    ASSERT_TRUE(sc);
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    ASSERT_TRUE(cam);
    auto* s = cam->GetComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    ASSERT_TRUE(device.only());
    EXPECT_EQ(device.only()->clip, "sfx/fire");
    EXPECT_TRUE(device.only()->loop);
    EXPECT_NEAR(device.only()->volume, 0.7f, 1e-6f);
    // Loading the scene was the first play. Deactivating the object ends the voice, and activating
    // it again starts a second, which makes the count 2.
    cam->SetActive(false);
    EXPECT_TRUE(device.live.empty());
    cam->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Audio::playCount("sfx/fire"), 2u);
}

TEST_F(AudioTest, SceneNamingAnUnknownClipIsRefused) {
    EXPECT_FALSE(SceneManager::loadFileNow(std::string(RT_SOURCE_DIR) + "/tests/audio/scenes/unknown_clip.json"));
    bool named = false;
    // Both names have to be on the same line; two lines with one name each would not pass.
    for (auto& l : Log::since(0)) named |= l.text.find("sfx/no_such_sound") != std::string::npos && l.text.find("Speaker") != std::string::npos;
    EXPECT_TRUE(named) << "a log line names the object and the clip";
}

TEST_F(AudioTest, PointClipsAreAttenuatedAndPannedFromTheListener) {
    GameObject* ears = GameObject::Create("Camera");
    ears->AddComponent<AudioListener>();
    ears->transform().setPosition({0, 0, 0});  // facing +z, right is +x
    struct Case { Vec3 at; float gain; int panSign; };
    // Gain is one over the distance, held at 1 within a metre and at 1/500 far out: 20 m gives
    // 0.05, 4 m gives 0.25 and 900 m still gives 1/500.
    for (Case c : {Case{{0, 0, 0.5f}, 1.0f, 0}, Case{{0, 0, 20}, 0.05f, 0}, Case{{10, 0, 0}, 0.1f, 1}, Case{{-4, 0, 0}, 0.25f, -1},
                   Case{{0, 0, 900}, 1.0f / 500, 0}}) {
        SCOPED_TRACE(c.at.x + c.at.z);
        // This empties only the device's record, so that only() sees the newest voice. The service
        // still counts the earlier ones, hence five point voices after the loop.
        device.live.clear();
        AudioSource::PlayClipAtPoint(clip("sfx/hit"), c.at, 0.5f);
        ASSERT_TRUE(device.only());
        EXPECT_NEAR(device.only()->volume, 0.5f * c.gain, 1e-4f);
        // The two comparisons subtract to -1, 0 or 1, the side the sound is panned to; anything
        // within 0.01 of the middle counts as centred.
        EXPECT_EQ((device.only()->pan > 0.01f) - (device.only()->pan < -0.01f), c.panSign);
    }
    EXPECT_EQ(Audio::history().back().kind, PlayKind::AtPoint);
    EXPECT_EQ(Audio::pointVoices(), 5u);
    Engine::runFrames(int(0.25f / kFrame), kFrame);
    EXPECT_EQ(Audio::pointVoices(), 0u) << "they end on their own";

    ears->SetActive(false);  // no listener: nothing can be placed, so it plays flat
    device.live.clear();
    AudioSource::PlayClipAtPoint(clip("sfx/hit"), {50, 0, 0}, 1.0f);
    EXPECT_NEAR(device.only()->volume, 1.0f, 1e-6f);
    EXPECT_EQ(device.only()->pan, 0.0f);
}

TEST_F(AudioTest, PositionedSourceFollowsTheListener) {
    GameObject* ears = GameObject::Create("Camera");
    ears->AddComponent<AudioListener>();
    AudioSource* s = source("Car", "sfx/fire", true);
    // With full blend the distance sets the level: 2 m from the listener gives 0.5.
    s->spatialBlend = 1;
    s->gameObject().transform().setPosition({0, 0, 2});
    s->Play();
    EXPECT_NEAR(device.only()->volume, 0.5f, 1e-4f);
    ears->transform().setPosition({0, 0, 1});
    // The listener is now 1 m away. A frame has to run before the new level reaches the voice that
    // is already playing.
    Engine::frame(kFrame);
    EXPECT_NEAR(device.only()->volume, 1.0f, 1e-4f);
}

TEST_F(AudioTest, MasterVolumeAndGlobalPauseReachEveryVoice) {
    AudioSource* s = source("Camera", "sfx/fire", true);
    s->volume = 0.8f;
    s->Play();
    Audio::playClipAtPoint(clip("sfx/explosion").ptr, {0, 0, 0}, 1.0f);
    Audio::setMasterVolume(0.5f);
    // The master volume scales voices already playing: 0.8 * 0.5 = 0.4 for the source and 1.0 *
    // 0.5 = 0.5 for the point clip.
    for (auto& [id, v] : device.live) EXPECT_NEAR(v.volume, v.clip == "sfx/fire" ? 0.4f : 0.5f, 1e-4f) << v.clip;
    Audio::setPaused(true);
    for (auto& [id, v] : device.live) EXPECT_TRUE(v.paused) << v.clip;
    Engine::runFrames(30, kFrame);
    // No frame ran between Play and the pause, so the time is still exactly zero. Unlike a time
    // scale of 0, the global pause does stop the clip.
    EXPECT_EQ(s->time(), 0.0f) << "clip time stands still";
    Audio::setPaused(false);
    for (auto& [id, v] : device.live) EXPECT_FALSE(v.paused) << v.clip;
}
