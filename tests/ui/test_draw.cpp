// The draw list: fill commands, order back to front, group alpha, text scaling, and
// steady frames that allocate nothing.
#include "fixtures.h"

#include <atomic>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/support/counting_alloc.h"

namespace rt::test {

TEST_F(UiTest, FillAmountIsClampedAndDrawnAsAFill) {
    // `set` is the amount asked for and `want` the amount drawn; they differ where clamping
    // applies or the image is not a filled one.
    struct Case { FillKind method; int origin; float set; float want; bool fromEnd; };
    const Case cases[] = {
        {FillKind::Horizontal, 0, 0.3f, 0.3f, false},
        {FillKind::Horizontal, 1, 1.7f, 1.0f, true},
        {FillKind::Vertical, 1, -0.5f, 0.0f, true},
        {FillKind::Vertical, 0, 0.75f, 0.75f, false},
        {FillKind::Radial360, 2, 0.5f, 0.5f, false},
        {FillKind::None, 0, 0.2f, 1.0f, false},  // not a filled image: drawn whole
    };
    GameObject* bar = rect(canvas(), "Bar", {.5f, .5f}, {0, 0}, {300, 30});
    auto* img = add<Image>(bar);
    const FieldInfo* field = Registry::of<Image>()->field("fillAmount");
    ASSERT_NE(field, nullptr);
    UiDrawList dl;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.method) << " set " << c.set);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        // Both ways a bar is set: by code and as a scene field.
        for (int viaField = 0; viaField < 2; ++viaField) {
            // The field setter reports an error as text, so an empty string means the value was
            // accepted.
            if (viaField) EXPECT_EQ(field->set(*img, Value(c.set), nullptr), "");
            else img->setFillAmount(c.set);
            // The image keeps the clamped amount even when it is not drawn as a fill: in the None
            // case this reads 0.2 while the command below carries 1.
            EXPECT_FLOAT_EQ(img->fillAmount(), clamp01(c.set));
            Canvas::buildDrawList(dl, 1280, 720);
            // The list is reused for every build, so a size of one also shows that each build
            // replaces the earlier commands. It must be an ASSERT because cmds[0] is read next.
            ASSERT_EQ(dl.cmds.size(), 1u);
            const UiDrawCmd& d = dl.cmds[0];
            EXPECT_EQ(d.kind, UiDrawCmd::Kind::Image);
            EXPECT_EQ(d.fill, c.method);
            EXPECT_FLOAT_EQ(d.fillAmount, c.want);
            EXPECT_EQ(d.fillFromEnd, c.fromEnd);
            // The origin itself is compared for radial fills only; for the straight ones it shows
            // up as fillFromEnd, where origin 1 means true.
            if (c.method == FillKind::Radial360) { EXPECT_EQ(d.fillOrigin, c.origin); }
            EXPECT_FLOAT_EQ(d.rect.w, 300);  // the renderer crops; the rect stays whole
        }
    }
}

TEST_F(UiTest, DrawListRunsBackToFront) {
    GameObject* hud = canvas(0);
    GameObject* pause = canvas(10);
    GameObject* late = canvas(0);  // same order as hud, enabled later: drawn after it
    // The red channel serves as a name tag: each image gets its own value, so the draw order can
    // be read back from the commands' colours.
    auto named = [](Graphic* g, float r) { g->color = {r, 1, 1, 1}; return g; };
    named(add<Image>(rect(pause, "PausePanel", {.5f, .5f}, {0, 0}, {10, 10})), 0.6f);
    GameObject* a = rect(hud, "A", {.5f, .5f}, {0, 0}, {10, 10});
    named(add<Image>(a), 0.1f);
    named(add<Image>(rect(a, "A1", {.5f, .5f}, {0, 0}, {10, 10})), 0.2f);
    named(add<Image>(rect(a, "A2", {.5f, .5f}, {0, 0}, {10, 10})), 0.3f);
    named(add<Image>(rect(hud, "B", {.5f, .5f}, {0, 0}, {10, 10})), 0.4f);
    GameObject* hidden = rect(hud, "Hidden", {.5f, .5f}, {0, 0}, {10, 10});
    named(add<Image>(hidden), 0.9f);
    hidden->SetActive(false);
    named(add<Image>(rect(late, "Late", {.5f, .5f}, {0, 0}, {10, 10})), 0.5f);
    GameObject* faded = rect(late, "Faded", {.5f, .5f}, {0, 0}, {10, 10});
    add<CanvasGroup>(faded)->alpha = 0.5f;
    auto* fadedImg = add<Image>(rect(faded, "In", {.5f, .5f}, {0, 0}, {10, 10}));
    fadedImg->color = {0.7f, 1, 1, 0.5f};

    UiDrawList dl;
    Canvas::buildDrawList(dl, 1280, 720);
    std::vector<float> order;
    for (auto& c : dl.cmds) order.push_back(c.color.r);
    // A parent comes before its children and siblings follow in creation order (0.1, 0.2, 0.3,
    // 0.4). Then comes the later canvas of equal order (0.5, 0.7), and last the canvas with order
    // 10 (0.6), although it was created second. The inactive 0.9 is absent.
    EXPECT_EQ(order, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 0.6f}));
    // Command 5 is the image inside the faded group: its own alpha 0.5 times the group's 0.5.
    EXPECT_FLOAT_EQ(dl.cmds[5].color.a, 0.25f);
    EXPECT_EQ(dl.width, 1280);
}

TEST_F(UiTest, WorldSpaceCanvasDrawsUnderTheOverlayAtItsProjection) {
    GameObject* hud = canvas(0);
    add<Image>(rect(hud, "Hud", {.5f, .5f}, {0, 0}, {10, 10}))->color = {0, 1, 1, 1};
    // A floating bar 1 m x 0.2 m (100 x 20 canvas units at scale 0.01) over a shooter at (1, 2, 0).
    GameObject* world = canvas(50);
    Canvas* wc = world->GetComponent<Canvas>();
    wc->renderMode = CanvasRenderMode::WorldSpace;
    world->transform().setPosition({1, 2, 0});
    world->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    auto* wrt = add<RectTransform>(world);
    wrt->sizeDelta = {100, 20};
    // Anchors from corner to corner with zero size stretch the bar over the whole 100 x 20 canvas.
    auto* bar = add<Image>(rect(world, "Bar", {0, 0}, {0, 0}, {0, 0}, {.5f, .5f}, {1, 1}));
    bar->color = {1, 0, 0, 1};
    // Made a raycast target on purpose, so that the null raycast below comes from the canvas being
    // in world space and not from this flag.
    bar->raycastTarget = true;

    UiDrawList dl;
    Canvas::buildDrawList(dl, 1280, 720);
    ASSERT_EQ(dl.cmds.size(), 1u);  // no projection (headless): the world canvas is not drawn

    // Camera stand-in: 100 pixels per metre, world origin at the window centre, y up.
    Canvas::worldToScreen = [](Vec3 p, Vec2& px, float& ppm) {
        if (p.z > 5) return false;  // "behind the camera"
        px = {640 + p.x * 100, 360 - p.y * 100};
        ppm = 100;
        return true;
    };
    Canvas::buildDrawList(dl, 1280, 720);
    ASSERT_EQ(dl.cmds.size(), 2u);
    EXPECT_EQ(dl.cmds[0].color.r, 1);  // world first despite its higher sortingOrder
    const UiRect& r = dl.cmds[0].rect;
    // The centre (1, 2) projects to (740, 160). The size is 100 x 20 units * 0.01 * 100 pixels per
    // metre = 100 x 20 pixels, so the corner is at (740 - 50, 160 - 10).
    EXPECT_NEAR(r.x, 690, 0.01f);
    EXPECT_NEAR(r.y, 150, 0.01f);
    EXPECT_NEAR(r.w, 100, 0.01f);
    EXPECT_NEAR(r.h, 20, 0.01f);
    EXPECT_EQ(Canvas::raycast(740, 160), nullptr);  // floating bars never take taps

    // z = 10 makes the projection return false, which drops the world canvas and leaves only the
    // overlay's image.
    world->transform().setPosition({1, 2, 10});
    Canvas::buildDrawList(dl, 1280, 720);
    EXPECT_EQ(dl.cmds.size(), 1u);
    // The hook is static and would outlive this test; null is the state the first build above
    // relied on.
    Canvas::worldToScreen = nullptr;
}

TEST_F(UiTest, TextAndRawImageCommands) {
    Canvas::setScreenSize(1920, 1080);
    GameObject* root = canvas();
    auto* t = add<Text>(rect(root, "Label", {.5f, .5f}, {0, 0}, {400, 60}));
    t->text = "终于自由近了！ Go";
    t->fontSize = 30;
    t->alignment = TextAnchor::LowerRight;
    t->outline = true;
    auto* raw = add<RawImage>(rect(root, "Pic", {.5f, .5f}, {0, 0}, {100, 100}));
    raw->uvRect = {0, 0.5f, 0.5f, 0.5f};  // the top-left quarter of the picture
    auto* fit = add<Text>(rect(root, "Fit", {.5f, .5f}, {0, 0}, {200, 40}));
    fit->text = "A rather long line of text";
    fit->bestFit = true;
    fit->wrap = false;
    fit->minSize = 8;
    fit->maxSize = 60;

    UiDrawList dl;
    Canvas::buildDrawList(dl, 1920, 1080);
    ASSERT_EQ(dl.cmds.size(), 3u);
    const UiDrawCmd& label = dl.cmds[0];
    EXPECT_EQ(label.kind, UiDrawCmd::Kind::Text);
    EXPECT_EQ(label.text, t->text);
    EXPECT_FLOAT_EQ(label.fontSize, 45);  // 30 reference pixels at 1.5x
    EXPECT_EQ(label.align, TextAlign::Right);
    EXPECT_EQ(label.valign, TextVAlign::Bottom);
    EXPECT_TRUE(label.outline);
    // uvRect counts v from the bottom and the command from the top: v runs from 1 - (0.5 + 0.5) =
    // 0 to 1 - 0.5 = 0.5.
    EXPECT_EQ(dl.cmds[1].uv0, (Vec2{0, 0}));
    EXPECT_EQ(dl.cmds[1].uv1, (Vec2{0.5f, 0.5f}));
    // Best fit: the chosen size fits the 300x60 pixel rect, one size up would not.
    float px = dl.cmds[2].fontSize;
    Vec2 s = Text::measureText(fit->text, px, 0);
    EXPECT_LE(s.x, 300.5f);
    EXPECT_LE(s.y, 60.5f);
    Vec2 bigger = Text::measureText(fit->text, px + 1.5f, 0);
    EXPECT_TRUE(bigger.x > 300.5f || bigger.y > 60.5f);
}

TEST_F(UiTest, SteadyFramesAllocateNothing) {
    GameObject* root = canvas();
    for (int i = 0; i < 20; ++i) {
        GameObject* row = rect(root, "Row", {0, 1}, {100, -30.0f * i}, {180, 28});
        auto* img = add<Image>(row);
        img->fillMethod = FillKind::Horizontal;
        add<Button>(row);
        auto* label = add<Text>(rect(row, "Label", {0, 0}, {0, 0}, {0, 0}, {.5f, .5f}, {1, 1}));
        // Long enough to need heap storage, so copying the label into a fresh string each frame
        // would show up in the count.
        label->text = "一个相当长的中文标签，超过了短字符串的长度 " + std::to_string(i);
        label->bestFit = true;
    }
    UiDrawList dl;
    for (int i = 0; i < 3; ++i) Canvas::buildDrawList(dl, 1280, 720);  // warm-up grows the list
    // The counter covers every operator new in the binary, so it is read after the warm-up, and
    // the loop below holds no expectations or other test code that might allocate.
    long before = g_allocs.load();
    for (int i = 0; i < 300; ++i) {
        // A fill that changes every frame keeps the test from passing merely because nothing was
        // different.
        root->transform().child(3)->GetComponent<Image>()->setFillAmount(i / 300.0f);
        // At one pixel per unit, row 2 covers x 10 to 190 and y 46 to 74, so the pointer sweeps on
        // and off a button and hover handling is counted too.
        Canvas::pointerMove(0, float(i % 200), 50);
        Canvas::buildDrawList(dl, 1280, 720);
    }
    EXPECT_EQ(g_allocs.load() - before, 0);
    // 20 rows with an image and a label each; the Button adds no command of its own.
    EXPECT_EQ(dl.cmds.size(), 40u);
}

}  // namespace rt::test
