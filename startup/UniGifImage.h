// Plays a cached GIF on a raw image, 11 frames a second on the shared unscaled clock, and
// opens the promoted app's store page when tapped. Also the two small scene components
// around a display.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/sequence.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "startup/MyGifs.h"

namespace rt {

class UniGifImage final : public Component {
public:
    static constexpr float kFramesPerSecond = 11;
    ObjectRef<RawImage> m_rawImage;
    ObjectRef<AspectRatioFitter> m_imgAspectCtrl;
    std::vector<MyGifFrame> m_gifTextureList;
    int loopCount = 0, width = 0, height = 0;
    float m_delayTime = 0;
    int m_gifTextureIndex = 0, m_nowLoopCount = 0;
    std::shared_ptr<MyGifManager> MyGif;
    bool m_wrapMode_clamp = true;

    void Start() override;
    void OnDisable() override { StopAllSequences(); }
    void DisplayMyGif(std::shared_ptr<MyGifManager> gif);
    void DisplayGif(const std::vector<MyGifFrame>* frames, int loop, int w, int h);
    void Play();
    void OnClick();
    size_t shownFrame() const { return shown_; }  // index of the frame on screen

    static void describe(Describe<UniGifImage>& d) {
        d.field<&UniGifImage::m_rawImage>("m_rawImage");
        d.field<&UniGifImage::m_imgAspectCtrl>("m_imgAspectCtrl");
        d.handler<&UniGifImage::Play>("Play");
        d.handler<&UniGifImage::OnClick>("OnClick");
        d.sequence<&UniGifImage::PlayGif_CoRoute>("PlayGif_CoRoute");
    }

private:
    Sequence PlayGif_CoRoute();
    void show(size_t i);
    size_t shown_ = 0;
};

class MUni_Gif final : public Component {
public:
    ObjectRef<UniGifImage> m_uniGifImage;
    ObjectRef<GameObject> switchAdicon;
    void OnGifaddicon();
    void OnSceneExitbtn();
    static void describe(Describe<MUni_Gif>& d) {
        d.field<&MUni_Gif::m_uniGifImage>("m_uniGifImage");
        d.field<&MUni_Gif::switchAdicon>("switchAdicon");
        d.handler<&MUni_Gif::OnGifaddicon>("OnGifaddicon");
        d.handler<&MUni_Gif::OnSceneExitbtn>("OnSceneExitbtn");
    }
};

class UniGifTest final : public Component {
public:
    ObjectRef<UniGifImage> m_uniGifImage;
    bool showOnStart = false;  // the panel opens on a GIF
    void Start() override {
        if (showOnStart) OnClickDisplayButton();
    }
    void OnClickDisplayButton();
    static void describe(Describe<UniGifTest>& d) {
        d.field<&UniGifTest::m_uniGifImage>("m_uniGifImage");
        d.field<&UniGifTest::showOnStart>("showOnStart");
        d.handler<&UniGifTest::OnClickDisplayButton>("OnClickDisplayButton");
    }
};

}  // namespace rt
