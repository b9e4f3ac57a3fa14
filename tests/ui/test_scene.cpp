// A HUD written as scene data: every UI field, enum and binding reads from JSON and works.
#include "fixtures.h"

#include "platform/core/scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rt::test {

TEST_F(UiTest, HudSceneFromData) {
    Scene* s = SceneManager::loadFileNow(std::string(RT_SOURCE_DIR) + "/tests/ui/scenes/hud.json");
    ASSERT_NE(s, nullptr) << (Log::since(0).empty() ? "" : Log::since(0).back().text);
    auto* probe = GameObject::Find("Probe")->GetComponent<UiProbe>();
    auto* bar = GameObject::Find("Canvas/LifeBar")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);  // 1.4 in the file reads clamped
    EXPECT_EQ(bar->fillMethod, FillKind::Horizontal);
    EXPECT_EQ(GameObject::Find("Canvas/Pause/Label")->GetComponent<Text>()->text, "暂停");

    // The pause button in the top-right corner at 1920x1080: 120x120 pixels, 30 in from the edges.
    UiDrawList dl;
    Canvas::buildDrawList(dl, 1920, 1080);
    UiRect pause = GameObject::Find("Canvas/Pause")->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(pause.x, 1920 - 30 - 120, 0.01f);
    EXPECT_NEAR(pause.y, 30, 0.01f);
    EXPECT_TRUE(Canvas::click(pause.x + 60, pause.y + 60));
    EXPECT_EQ(probe->clicks, 1);
    GameObject* panel = GameObject::FindAny("Canvas/PausePanel");
    ASSERT_TRUE(panel->activeSelf());  // the binding switched it on
    EXPECT_FALSE(Canvas::click(pause.x + 60, pause.y + 60));  // now under the panel

    // The slider hands its value to a binding written without "arg"; a fixed one keeps its own.
    auto* volume = GameObject::Find("Canvas/PausePanel/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->value(), 0.5f);
    volume->setValue(0.8f);
    EXPECT_EQ(probe->values, (std::vector<float>{0.8f, 9.0f}));

    // The joystick found its parts through references.
    panel->SetActive(false);
    auto* joy = GameObject::Find("Canvas/StickArea")->GetComponent<Joystick>();
    UiRect base = GameObject::Find("Canvas/StickArea/Base")->GetComponent<RectTransform>()->screenRect();
    Canvas::pointerDown(1, base.x + base.w / 2, base.y + base.h / 2);
    Canvas::pointerMove(1, base.x + base.w / 2 + 500, base.y + base.h / 2);
    EXPECT_FLOAT_EQ(joy->Horizontal(), 1.0f);
    Canvas::pointerUp(1, 0, 0);
    EXPECT_EQ(joy->Horizontal(), 0.0f);
}

}  // namespace rt::test
