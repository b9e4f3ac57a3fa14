// Anchored rects at the reference size and scaled to other windows.
#include "fixtures.h"

#include "platform/ui/AspectRatioFitter.h"

namespace rt::test {

namespace {
// The tolerance covers wanted values written with four decimals or fewer.
void expectRect(const UiRect& r, UiRect want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.w, want.w, 0.01f);
    EXPECT_NEAR(r.h, want.h, 0.01f);
}
}  // namespace

TEST_F(UiTest, AnchoredRectsFollowTheWindow) {
    // Scale with screen size, half width half height: s = sqrt(w/1280 * h/720).
    // 1920x1080: 1.5; 1024x768: 0.923760; 2560x720: 1.414214.
    struct Case {
        const char* what;
        int w, h;
        Vec2 amin, amax, pivot, pos, size;
        UiRect want;
    };
    // Offsets and sizes are in reference units with y up, the wanted rect in window pixels with y
    // down from the top. Top-right case: s = 1.5, the pivot sits at x 1920 - 30 = 1890 and y 15,
    // and the 150 wide rect reaches left from there to 1740. Under stretched anchors the size is
    // added to the span: 2560 - 40 x 1.414214 = 2503.43, leaving 28.28 on each side.
    const Case cases[] = {
        {"centred at reference", 1280, 720, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"centred at 1080p", 1920, 1080, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {810, 465, 300, 150}},
        {"top-right corner at 1080p", 1920, 1080, {1, 1}, {1, 1}, {1, 1}, {-20, -10}, {100, 50}, {1740, 15, 150, 75}},
        {"bottom-left at 4:3", 1024, 768, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
         {9.2376f, 768 - 18.4752f - 46.188f, 92.376f, 46.188f}},
        {"stretched with margins, ultra-wide", 2560, 720, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40},
         {28.2843f, 28.2843f, 2560 - 56.5685f, 720 - 56.5685f}},
        {"bottom bar at 4:3", 1024, 768, {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 80}, {0, 768 - 73.9008f, 1024, 73.9008f}},
        {"off-centre pivot, up is +y", 1280, 720, {.5f, .5f}, {.5f, .5f}, {0, 1}, {30, 40}, {60, 20}, {670, 320, 60, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::reset();
        GameObject* root = canvas();
        GameObject* o = rect(root, "W", c.amin, c.pos, c.size, c.pivot, c.amax);
        // Set after the objects exist, so a rect worked out once at creation would fail.
        Canvas::setScreenSize(c.w, c.h);
        expectRect(rectOf(o), c.want);
    }
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParent) {
    Canvas::setScreenSize(1920, 1080);  // s = 1.5
    GameObject* root = canvas();
    GameObject* panel = rect(root, "Panel", {.5f, .5f}, {0, 0}, {400, 300});          // 600x450 at (660, 315)
    GameObject* plain = GameObject::Create("Plain");                                  // no RectTransform
    plain->transform().setParent(panel, false);
    GameObject* inset = rect(plain, "Inset", {0, 0}, {0, 0}, {-20, -20}, {.5f, .5f}, {1, 1});
    GameObject* half = rect(panel, "Half", {0, 0}, {0, 0}, {100, 100}, {0, 0});
    half->transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject* inHalf = rect(half, "InHalf", {1, 1}, {0, 0}, {40, 40}, {1, 1});

    // Without a RectTransform an object takes its parent's rect unchanged and passes it on to its
    // children.
    expectRect(rectOf(plain), {660, 315, 600, 450});
    // -20 under stretched anchors takes 10 x 1.5 = 15 pixels off each side: 660 + 15 = 675 and 600
    // - 30 = 570.
    expectRect(rectOf(inset), {675, 330, 570, 420});
    expectRect(rectOf(half), {660, 765 - 75, 75, 75});  // scaled about its bottom-left pivot
    // 40 x 1.5 x 0.5 = 30, held at the top right corner of Half, (735, 690).
    expectRect(rectOf(inHalf), {660 + 75 - 30, 690, 30, 30});  // the scale carries down

    GameObject* outside = GameObject::Create("Outside");
    UiRect r;
    // With no canvas above it there is no rect; the fixture's rectOf would fail the test here.
    EXPECT_FALSE(Canvas::rectOf(*outside, r));
}

TEST_F(UiTest, AspectRatioFitterModes) {
    // Parent 400x200 reference at 1280x720 sits at (440, 260); the child starts 100x100 centred.
    struct Case { AspectMode mode; float ratio; UiRect want; };
    // FitInParent takes the largest rect of the ratio inside 400x200: ratio 4 gives 400x100, ratio
    // 1 gives 200x200. EnvelopeParent takes the smallest that covers the parent, 400x400 at ratio
    // 1, which overhangs by 100 above and below, hence y = 260 - 100 = 160.
    const Case cases[] = {
        {AspectMode::WidthControlsHeight, 2, {590, 335, 100, 50}},
        {AspectMode::HeightControlsWidth, 2, {540, 310, 200, 100}},
        {AspectMode::FitInParent, 4, {440, 310, 400, 100}},
        {AspectMode::FitInParent, 1, {540, 260, 200, 200}},
        {AspectMode::EnvelopeParent, 1, {440, 160, 400, 400}},
        {AspectMode::FitInParent, 0, {590, 310, 100, 100}},  // a broken ratio leaves the rect alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode) * 100 + c.ratio);
        Engine::reset();
        GameObject* parent = rect(canvas(), "Parent", {.5f, .5f}, {0, 0}, {400, 200});
        GameObject* o = rect(parent, "Pic", {.5f, .5f}, {0, 0}, {100, 100});
        auto* f = add<AspectRatioFitter>(o);
        f->aspectMode = c.mode;
        f->aspectRatio = c.ratio;
        expectRect(rectOf(o), c.want);
    }
}

}  // namespace rt::test
