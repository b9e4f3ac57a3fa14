// Hit tests, clicks, taps and the looks of buttons under the pointer.
#include "fixtures.h"

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DeviceShown.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rt::test {

namespace {
// A 200x100 button centred at reference (x, y) from the canvas centre, bound to a probe.
struct Btn {
    GameObject* obj;
    Image* image;
    Button* button;
};
Btn makeButton(UiTest& t, GameObject* parent, UiProbe& probe, Vec2 pos, const char* name = "Btn") {
    GameObject* o = t.rect(parent, name, {.5f, .5f}, pos, {200, 100});
    Btn b{o, add<Image>(o), nullptr};
    b.button = add<Button>(o);
    b.button->onClick.bindings.push_back(bind(probe, "Hit"));
    return b;
}
UiProbe& probe() {
    GameObject* o = GameObject::Create("Probe");
    return *static_cast<UiProbe*>(o->AddComponent(*Registry::find("UiProbe")));
}
}  // namespace

TEST_F(UiTest, RaycastPicksTheTopMostTarget) {
    GameObject* low = canvas(0);
    GameObject* high = canvas(5);
    auto* under = add<Image>(rect(low, "Under", {.5f, .5f}, {0, 0}, {400, 400}));
    auto* over = add<Image>(rect(low, "Over", {.5f, .5f}, {100, 0}, {200, 200}));  // later sibling: on top
    auto* child = add<Image>(rect(&under->gameObject(), "Child", {.5f, .5f}, {-150, 0}, {50, 50}));
    auto* top = add<Image>(rect(high, "Top", {.5f, .5f}, {150, 0}, {40, 40}));    // higher sortingOrder
    auto* label = add<Text>(rect(low, "Label", {.5f, .5f}, {0, 0}, {400, 400}));   // labels let hits through
    label->text = "Hello";

    struct Case { float x, y; Graphic* want; };
    const Case cases[] = {
        {600, 360, under}, {740, 360, over}, {490, 360, child}, {790, 360, top}, {100, 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(Canvas::raycast(c.x, c.y), c.want);
    }

    // Targets that are off, hidden or in a group that lets hits through drop out.
    over->raycastTarget = false;
    EXPECT_EQ(Canvas::raycast(740, 360), under);
    high->GetComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(Canvas::raycast(790, 360), under);
    child->gameObject().SetActive(false);
    EXPECT_EQ(Canvas::raycast(490, 360), under);
    add<CanvasGroup>(&under->gameObject())->blocksRaycasts = false;
    EXPECT_EQ(Canvas::raycast(600, 360), nullptr);
}

TEST_F(UiTest, PanelOverAButtonSwallowsTheClick) {
    UiProbe& p = probe();
    GameObject* root = canvas();
    Btn b = makeButton(*this, root, p, {0, 0});
    // Transparent panel over the left half of the button.
    auto* panel = add<Image>(rect(root, "Panel", {0, 0}, {0, 0}, {640, 720}, {0, 0}));
    panel->color = {0, 0, 0, 0};

    EXPECT_FALSE(Canvas::click(600, 360));  // covered part
    EXPECT_EQ(p.clicks, 0);
    EXPECT_TRUE(Canvas::click(700, 360));   // visible part
    EXPECT_EQ(p.clicks, 1);
    panel->gameObject().SetActive(false);
    EXPECT_TRUE(Canvas::click(600, 360));
    EXPECT_EQ(p.clicks, 2);

    // A label child of the button does not stop its click.
    auto* label = add<Text>(rect(b.obj, "Label", {0, 0}, {0, 0}, {0, 0}, {.5f, .5f}, {1, 1}));
    label->text = "OK";
    label->raycastTarget = true;
    EXPECT_TRUE(Canvas::click(640, 360));
    EXPECT_EQ(p.clicks, 3);
}

TEST_F(UiTest, UnusableButtonsAreNeitherTappedNorClicked) {
    struct Case {
        const char* what;
        void (*spoil)(Btn&);
        const char* error;  // part of tapError()
    };
    const Case cases[] = {
        {"usable", [](Btn&) {}, ""},
        {"inactive parent", [](Btn& b) { b.obj->transform().parent()->SetActive(false); }, "not active in the hierarchy"},
        {"inactive itself", [](Btn& b) { b.obj->SetActive(false); }, "not active in the hierarchy"},
        {"not interactable", [](Btn& b) { b.button->interactable = false; }, "not interactable"},
        {"component disabled", [](Btn& b) { b.button->setEnabled(false); }, "disabled"},
        {"group not interactable", [](Btn& b) { add<CanvasGroup>(b.obj->transform().parent())->interactable = false; },
         "canvas group"},
    };
    std::vector<std::string> sounds;
    Button::clickSound = [&sounds](const std::string& clip) { sounds.push_back(clip); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        sounds.clear();
        UiProbe& p = probe();
        GameObject* group = rect(canvas(), "Group", {.5f, .5f}, {0, 0}, {0, 0}, {.5f, .5f});
        Btn b = makeButton(*this, group, p, {0, 0});
        b.button->clickClip = "sfx/button";
        c.spoil(b);
        bool usable = std::string(c.error).empty();
        EXPECT_EQ(b.button->tapError().empty(), usable) << b.button->tapError();
        EXPECT_NE(b.button->tapError().find(c.error), std::string::npos) << b.button->tapError();
        EXPECT_EQ(b.button->tap(), usable);
        EXPECT_EQ(Canvas::click(640, 360), usable);
        EXPECT_EQ(p.clicks, usable ? 2 : 0);
        EXPECT_EQ(sounds.size(), usable ? 2u : 0u);
        for (auto& s : sounds) EXPECT_EQ(s, "sfx/button");
    }
    Button::clickSound = nullptr;
}

TEST_F(UiTest, ButtonLooksFollowThePointer) {
    UiProbe& p = probe();
    Btn b = makeButton(*this, canvas(), p, {0, 0});
    b.image->color = {1, 0, 0, 1};
    b.button->highlightedColor = {0.5f, 0.5f, 0.5f, 1};
    b.button->pressedColor = {0.25f, 0.25f, 0.25f, 1};
    b.button->disabledColor = {1, 1, 1, 0.5f};
    UiDrawList dl;
    auto drawn = [&]() {
        Canvas::buildDrawList(dl, 1280, 720);
        EXPECT_EQ(dl.cmds.size(), 1u);
        return dl.cmds.empty() ? Color{} : dl.cmds[0].color;
    };
    EXPECT_EQ(drawn(), (Color{1, 0, 0, 1}));
    Canvas::pointerMove(0, 640, 360);
    EXPECT_EQ(drawn(), (Color{0.5f, 0, 0, 1}));
    Canvas::pointerDown(0, 640, 360);
    EXPECT_EQ(drawn(), (Color{0.25f, 0, 0, 1}));
    Canvas::pointerMove(0, 100, 100);  // dragged off: no longer pressed-looking, no click on release
    EXPECT_EQ(b.button->state(), SelectionState::Normal);
    Canvas::pointerUp(0, 100, 100);
    EXPECT_EQ(p.clicks, 0);
    b.button->interactable = false;
    EXPECT_EQ(drawn(), (Color{1, 0, 0, 0.5f}));
}

TEST_F(UiTest, TouchesPressButtonsIndependently) {
    UiProbe& p = probe();
    GameObject* root = canvas();
    Btn left = makeButton(*this, root, p, {-300, 0}, "Left");
    Btn right = makeButton(*this, root, p, {300, 0}, "Right");
    Canvas::pointerDown(1, 340, 360);   // finger 1 holds the left button
    Canvas::pointerDown(2, 940, 360);   // finger 2 taps the right one
    Canvas::pointerUp(2, 940, 360);
    EXPECT_EQ(p.clicks, 1);
    EXPECT_TRUE(left.button->pressed());
    EXPECT_FALSE(right.button->pressed());
    EXPECT_FALSE(right.button->hovered());  // a lifted finger hovers nothing
    Canvas::pointerUp(1, 340, 360);
    EXPECT_EQ(p.clicks, 2);
    // Pressed on one button and released on the other: neither clicks.
    Canvas::pointerDown(1, 340, 360);
    Canvas::pointerMove(1, 940, 360);
    Canvas::pointerUp(1, 940, 360);
    EXPECT_EQ(p.clicks, 2);
}

// Escape pauses and Escape resumes: the pause button and the resume button it shows share the
// "Pause" shortcut, and one press taps only the button that was usable when it came.
TEST_F(UiTest, AShortcutTapsItsButtonOncePerPress) {
    InputSystem input;
    Engine::addSystem(&input);
    UiProbe& p = probe();
    GameObject* c = canvas();
    Btn pause = makeButton(*this, c, p, {0, 0}, "Pause");
    Btn resume = makeButton(*this, c, p, {0, 200}, "Resume");
    auto swap = [](Btn& from, Btn& to) {
        Binding show, hide;
        show.object = to.obj;
        show.arg = true;
        hide.object = from.obj;
        hide.arg = false;
        from.button->onClick.bindings.push_back(show);
        from.button->onClick.bindings.push_back(hide);
    };
    swap(pause, resume);
    swap(resume, pause);
    add<ButtonShortcut>(pause.obj)->input = "Pause";
    add<ButtonShortcut>(resume.obj)->input = "Pause";
    resume.obj->SetActive(false);
    Engine::frame(1.0f / 60);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        Input::injectButton("Pause", true);
        Engine::frame(1.0f / 60);
        Input::injectButton("Pause", false);
        Engine::frame(1.0f / 60);
        EXPECT_EQ(p.clicks, press);
        EXPECT_EQ(resume.obj->activeSelf(), press % 2 == 1);
        EXPECT_EQ(pause.obj->activeSelf(), press % 2 == 0);
    }
    resume.button->interactable = false;  // a button that cannot be clicked is not tapped either
    Input::injectButton("Pause", true);
    Engine::frame(1.0f / 60);
    EXPECT_EQ(p.clicks, 3);
    Input::injectButton("Pause", false);
    Engine::removeSystem(&input);
}

}  // namespace rt::test

namespace rt::test {

// The on-screen controls show after a touch and hide after a key: unseen, they let pointers
// through to what lies beneath.
TEST_F(UiTest, TouchControlsFollowTheLastDevice) {
    InputSystem input;
    Engine::addSystem(&input);
    UiNavigation::reset();
    GameObject* c = canvas();
    GameObject* pad = rect(c, "Pad", {.5f, .5f}, {0, 0}, {400, 400});
    auto* group = add<CanvasGroup>(pad);
    add<Image>(pad);
    add<TouchControls>(pad);
    Engine::frame(1.0f / 60);
    EXPECT_EQ(group->alpha, 0) << "a desktop starts with keys and mouse";
    EXPECT_FALSE(group->blocksRaycasts);
    Canvas::pointerDown(1, 640, 360);
    Canvas::pointerUp(1, 640, 360);
    Engine::frame(1.0f / 60);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->blocksRaycasts);
    Input::injectKey(Key::W, true);
    Engine::frame(1.0f / 60);
    Input::injectKey(Key::W, false);
    EXPECT_EQ(group->alpha, 0);
    Engine::removeSystem(&input);
}

}  // namespace rt::test
