// The on-screen joystick: dragging sets the axes within the radius, release and
// re-centre put stick and base back and zero both axes.
#include "fixtures.h"

#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"

namespace rt::test {

namespace {
struct Kit {
    Joystick* joy;
    RectTransform* base;
    RectTransform* stick;
};
// Drag area: the left half of the screen. Base 200x200 at reference (200, 200) from the
// bottom-left corner; the stick is the base's child. Radius 100 reference pixels.
Kit makeJoystick(UiTest& t) {
    GameObject* area = t.rect(t.canvas(), "Area", {0, 0}, {0, 0}, {640, 720}, {0, 0});
    add<Image>(area)->color = {0, 0, 0, 0};
    GameObject* base = t.rect(area, "Base", {0, 0}, {200, 200}, {200, 200});
    add<Image>(base);
    GameObject* stick = t.rect(base, "Stick", {.5f, .5f}, {0, 0}, {80, 80});
    add<Image>(stick);
    Kit k{nullptr, base->GetComponent<RectTransform>(), stick->GetComponent<RectTransform>()};
    k.joy = add<Joystick>(area);
    k.joy->base = k.base;
    k.joy->stick = k.stick;
    k.joy->radius = 100;
    return k;
}
}  // namespace

TEST_F(UiTest, JoystickDragSetsAxesWithinTheRadius) {
    // At 1920x1080 (1.5 window pixels per reference pixel) the base centre is at (300, 780).
    Canvas::setScreenSize(1920, 1080);
    struct Case { float dx, dy; float h, v; Vec2 stick; };  // drag offsets in window pixels
    const Case cases[] = {
        {300, 0, 1, 0, {100, 0}},            // far right: clamped to the radius
        {-75, 0, -0.5f, 0, {-50, 0}},        // half left
        {0, -75, 0, 0.5f, {0, 50}},          // half up (window y runs down)
        {300, 300, 0.7071f, -0.7071f, {70.71f, -70.71f}},  // diagonal, clamped
    };
    std::vector<std::pair<float, float>> exported;
    Joystick::axesChanged = [&](float h, float v) { exported.emplace_back(h, v); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Engine::reset();
        Kit k = makeJoystick(*this);
        k.joy->floating = false;
        Canvas::pointerDown(1, 300, 780);
        Canvas::pointerMove(1, 300 + c.dx, 780 + c.dy);
        EXPECT_NEAR(k.joy->Horizontal(), c.h, 1e-3f);
        EXPECT_NEAR(k.joy->Vertical(), c.v, 1e-3f);
        EXPECT_NEAR(k.stick->anchoredPosition.x, c.stick.x, 0.01f);
        EXPECT_NEAR(k.stick->anchoredPosition.y, c.stick.y, 0.01f);
        ASSERT_FALSE(exported.empty());
        EXPECT_NEAR(exported.back().first, c.h, 1e-3f);
        Canvas::pointerUp(1, 300 + c.dx, 780 + c.dy);
        EXPECT_EQ(k.joy->Horizontal(), 0);
        EXPECT_EQ(k.joy->Vertical(), 0);
        EXPECT_EQ(k.stick->anchoredPosition, (Vec2{0, 0}));
        EXPECT_EQ(exported.back(), (std::pair<float, float>{0, 0}));
    }
    Joystick::axesChanged = nullptr;
}

TEST_F(UiTest, JoystickRecentreDropsTheDragAndRestoresThePoses) {
    Kit k = makeJoystick(*this);  // floating: the base comes to the touch
    Canvas::pointerDown(1, 400, 300);
    EXPECT_NEAR(k.base->anchoredPosition.x, 400, 0.01f);       // base middle under the finger
    EXPECT_NEAR(k.base->anchoredPosition.y, 720 - 300, 0.01f);
    Canvas::pointerMove(1, 450, 300);
    EXPECT_NEAR(k.joy->Horizontal(), 0.5f, 1e-4f);
    // A second finger on the area does not take it over.
    Canvas::pointerDown(2, 100, 600);
    EXPECT_NEAR(k.joy->Horizontal(), 0.5f, 1e-4f);

    k.joy->Joystickintialposition();
    EXPECT_EQ(k.joy->Horizontal(), 0);
    EXPECT_EQ(k.joy->Vertical(), 0);
    EXPECT_EQ(k.base->anchoredPosition, (Vec2{200, 200}));
    EXPECT_EQ(k.stick->anchoredPosition, (Vec2{0, 0}));
    Canvas::pointerMove(1, 500, 300);  // the finger still down no longer drives it
    EXPECT_EQ(k.joy->Horizontal(), 0);
    EXPECT_FALSE(k.joy->dragging());

    // Hiding the controls mid-drag (a cut-scene) leaves nothing stuck either.
    Canvas::pointerUp(1, 500, 300);
    Canvas::pointerUp(2, 100, 600);
    Canvas::pointerDown(1, 400, 300);
    Canvas::pointerMove(1, 400, 250);
    EXPECT_GT(k.joy->Vertical(), 0.4f);
    k.joy->gameObject().SetActive(false);
    EXPECT_EQ(k.joy->Vertical(), 0);
    EXPECT_EQ(k.base->anchoredPosition, (Vec2{200, 200}));
}

}  // namespace rt::test
