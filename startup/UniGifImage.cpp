/*
 * Shows a GIF's frames on a raw image by picking the frame from the clock at the end of every
 * frame. DisplayMyGif keeps the GIF for the tap handler and passes its frames to DisplayGif, which
 * copies them and calls Play to restart the sequence. The two components below forward button
 * presses to such a display.
 */
#include "startup/UniGifImage.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "startup/MyGifHandler.h"

namespace rt {

void UniGifImage::Start() {
    if (!m_rawImage.get()) m_rawImage = gameObject().GetComponent<RawImage>();
}

void UniGifImage::DisplayMyGif(std::shared_ptr<MyGifManager> gif) {
    MyGif = std::move(gif);
    if (!MyGif) {
        DisplayGif(nullptr, 0, 0, 0);
        return;
    }
    DisplayGif(&MyGif->MyGif, MyGif->LoopCount, MyGif->Width, MyGif->Height);
}

void UniGifImage::DisplayGif(const std::vector<MyGifFrame>* frames, int loop, int w, int h) {
    if (!frames) {
        Log::error("Gif texture get error.");
        return;
    }
    // The display works on its own copy of the list, so later changes to the caller's vector do
    // not reach it.
    m_gifTextureList = *frames;
    loopCount = loop, width = w, height = h;
    // A zero or negative size leaves the aspect ratio alone and avoids dividing by zero.
    if (auto* fit = m_imgAspectCtrl.get(); fit && w > 0 && h > 0) fit->aspectRatio = float(w) / float(h);
    transform().setLocalRotation(Quat{});
    Play();
}

void UniGifImage::show(size_t i) {
    shown_ = i;
    if (auto* raw = m_rawImage.get()) raw->texture.ptr = m_gifTextureList[i].texture;  // no allocation per frame
}

void UniGifImage::Play() {
    // Stopping first keeps a repeated Play from running two sequences at once.
    StopSequence("PlayGif_CoRoute");
    if (!m_rawImage.get()) m_rawImage = gameObject().GetComponent<RawImage>();  // may run before Start
    if (!m_rawImage.get() || m_gifTextureList.empty()) {
        Log::error("Raw Image or GIF Texture is nothing.");
        return;
    }
    show(0);
    m_delayTime = Time::unscaledTime() + m_gifTextureList[0].delay;
    m_gifTextureIndex = 0;
    m_nowLoopCount = 0;
    StartSequence("PlayGif_CoRoute");
}

Sequence UniGifImage::PlayGif_CoRoute() {
    for (;;) {
        co_await endOfFrame();
        const size_t n = m_gifTextureList.size();
        // An empty list waits for the next frame, since the modulo below needs n > 0.
        if (n == 0) continue;
        // The index comes from the clock, not from a counter: at 2.0 s, 22 % 8 shows frame 6 of 8.
        // Displays with equal frame counts stay in step, and a time scale of 0 does not stop them.
        show(size_t(std::trunc(double(Time::unscaledTime()) * kFramesPerSecond)) % n);
    }
}

void UniGifImage::OnClick() {
    if (!MyGif) {
        Log::info("No Gif to Click");
        return;
    }
    Host::OpenStorePage(MyGif->Name);
}

void MUni_Gif::OnGifaddicon() {
    if (auto* g = m_uniGifImage.get()) g->OnClick();
}

void MUni_Gif::OnSceneExitbtn() {
    // Opened on its own (the ad screens' Back buttons load it alone), unloading it would leave
    // no scene at all: go to the main menu instead.
    if (SceneManager::loadedScenes().size() <= 1) {
        SceneManager::LoadScene(4);
        return;
    }
    SceneManager::UnloadSceneAsync(2);
}

void UniGifTest::OnClickDisplayButton() {
    auto* display = m_uniGifImage.get();
    if (!display) return;
    auto* handler = MyGifHandler::instance.get();
    if (!handler) {
        Log::warning("no GIF handler running");
        return;
    }
    // With no GIF to offer, the display keeps what it shows.
    if (auto gif = handler->GetRandomGif(display)) display->DisplayMyGif(gif);
}

}  // namespace rt
