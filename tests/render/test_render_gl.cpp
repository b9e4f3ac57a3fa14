// The screen under the offscreen video driver: a small lit scene with UI over it, checked from
// its pixels, and written to PNG files under the build folder for a person to look at.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "fixtures.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/media/image_codec.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/gl/frame_compose.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/window.h"
#include "platform/render/glyphs.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/Strings.h"
#include "tests/support/counting_alloc.h"

using namespace rt;
using namespace rt::test;

namespace {

const char* kMission = "任务一：击败所有囚犯 Mission 1";

struct Px {
    int r, g, b;
};

struct ScreenTest : RenderTest {
    Window window;
    std::unique_ptr<GlRenderer> renderer;
    Texture shot;
    UiDrawList ui;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string err;
        if (!window.open(hidden(), err)) GTEST_SKIP() << "no GL context here: " << err;
        startRenderer();
    }
    static WindowOptions hidden() {
        WindowOptions o;
        o.hidden = true;
        return o;
    }
    void startRenderer() {
        std::string err;
        renderer = std::make_unique<GlRenderer>(window);
        ASSERT_TRUE(renderer->init(err)) << err;
        renderer->setUiSource([this](UiDrawList& l, int, int) { l = ui; });
    }
    // A new window and GL context (as after a lost device), `between` run with none open.
    void reopen(const WindowOptions& o = hidden(), const std::function<void()>& between = {}) {
        renderer.reset();
        window.close();
        if (between) between();
        std::string err;
        ASSERT_TRUE(window.open(o, err)) << err;
        startRenderer();
    }
    void TearDown() override {
        renderer.reset();
        window.close();
    }

    MeshRenderer* prop(const char* name, const char* mesh, Vec3 pos, std::vector<std::string> mats, Vec3 scale = Vec3::one(),
                       Vec3 euler = {}) {
        GameObject* o = GameObject::Create(name);
        o->transform().setPosition(pos);
        o->transform().setLocalScale(scale);
        o->transform().setEulerAngles(euler);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        for (auto& m : mats) r->materials.push_back(Assets::ref<Material>(m));
        return r;
    }

    Camera* buildScene() {
        auto* look = GameObject::Create("Look")->AddComponent<RenderSettings>();
        look->fogStart = 25;
        look->fogEnd = 120;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().setEulerAngles({48, -35, 0});
        sun->AddComponent<Light>()->intensity = 1.05f;
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform().setPosition({-3.2f, 1.6f, 1.5f});
        auto* pl = lamp->AddComponent<Light>();
        pl->type = LightType::Point;
        pl->color = Color::fromHex(0xffa040);
        pl->intensity = 2.0f;
        pl->range = 6;

        prop("Ground", "plane", {0, 0, 10}, {"#6f7d5c"}, {8, 1, 8});
        prop("Crate red", "box", {-2.2f, 0.75f, 2}, {"#c8372d"}, {1.5f, 1.5f, 1.5f}, {0, 20, 0});
        prop("Crate blue", "box", {2.4f, 0.6f, 3}, {"#2f6fc8"}, {1.2f, 1.2f, 1.2f}, {0, -15, 0});
        prop("Crate stack", "box", {2.4f, 1.7f, 3.1f}, {"#e0b040"}, {0.9f, 0.9f, 0.9f}, {0, 10, 0});
        prop("Ball", "sphere", {0.2f, 0.7f, 0.5f}, {"#e8e8f0"}, {1.4f, 1.4f, 1.4f});
        prop("Guard", "person", {-0.6f, 0, 4.5f}, {"#3a4a6a", "#e0b090", "#202020"}, Vec3::one(), {0, 200, 0});
        prop("Prisoner", "person", {1.0f, 0, 5.2f}, {"#e06a1a", "#c89070", "#302010"}, Vec3::one(), {0, 160, 0});
        prop("Car", "car", {6.5f, 0, 12}, {"#b02828", "#203040", "#151515"}, Vec3::one(), {0, -60, 0});
        prop("Tree", "tree", {-7, 0, 16}, {"#5a4028", "#2f6a30"});
        for (int i = 0; i < 6; ++i) prop("Wall", "box", {-12.0f + i * 5.0f, 1.5f, 40}, {"#9a9488"}, {4.6f, 3, 0.6f});
        prop("Far crate", "box", {0, 1, 95}, {"#c8372d"}, {4, 4, 4});
        prop("Glass", "box", {4.4f, 0.8f, 1.2f}, {"transparent:#60c0ff80"}, {0.8f, 1.6f, 0.8f});

        GameObject* co = GameObject::Create("Main Camera");
        co->tag = "MainCamera";
        co->transform().setPosition({0, 3.2f, -6.5f});
        co->transform().setRotation(Quat::lookRotation(Vec3{0, 1.0f, 4} - Vec3{0, 3.2f, -6.5f}));
        return co->AddComponent<Camera>();
    }

    void buildUi() {
        ui.cmds.clear();
        auto add = [&](UiDrawCmd c) { ui.cmds.push_back(std::move(c)); };
        UiDrawCmd panel;
        panel.kind = UiDrawCmd::Kind::Rect;
        panel.rect = {40, 40, 520, 130};
        panel.color = Color::fromHex(0x1c2433, 1.0f);
        panel.rounding = 14;
        add(panel);
        UiDrawCmd title;
        title.kind = UiDrawCmd::Kind::Text;
        title.rect = {64, 52, 480, 56};
        title.text = kMission;
        title.fontSize = 34;
        title.color = Color::fromHex(0xffffff);
        title.outline = true;
        title.outlineColor = {0, 0, 0, 0.85f};
        title.outlineWidth = 2;
        add(title);
        UiDrawCmd back;
        back.kind = UiDrawCmd::Kind::Image;
        back.rect = {64, 122, 472, 26};
        back.color = Color::fromHex(0x3a4252);
        back.rounding = 6;
        add(back);
        UiDrawCmd bar = back;
        bar.color = Color::fromHex(0xd23c32);
        bar.fill = FillKind::Horizontal;
        bar.fillAmount = 0.6f;
        add(bar);
        UiDrawCmd dial;
        dial.kind = UiDrawCmd::Kind::Image;
        dial.rect = {1140, 40, 100, 100};
        dial.color = Color::fromHex(0x40c060);
        dial.fill = FillKind::Radial360;
        dial.fillAmount = 0.25f;
        dial.fillOrigin = 2;  // from the top, clockwise: the upper right quarter
        add(dial);
        UiDrawCmd hint;
        hint.kind = UiDrawCmd::Kind::Text;
        hint.rect = {0, 640, 1280, 60};
        hint.text = "点击按钮继续 Tap to continue";
        hint.fontSize = 28;
        hint.align = TextAlign::Center;
        hint.color = Color::fromHex(0xffe070);
        hint.outline = true;
        add(hint);
    }

    Px at(int x, int y) const {
        const uint8_t* p = &shot.rgba[(size_t(y) * shot.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Px atWorld(Camera* c, Vec3 w) const {
        Vec3 s = c->worldToScreenPoint(w);
        return at(int(s.x), int(s.y));
    }

    std::string shotPath(const char* name) {
        auto dir = std::filesystem::path(RT_BINARY_DIR) / "render_shots";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    void frameAndRead(const char* file) {
        renderer->render();
        ASSERT_TRUE(window.readPixels(shot));
        std::string err;
        EXPECT_TRUE(window.screenshot(shotPath(file), err)) << err;
        window.present();
    }
};

bool near(Px p, Color c, int tol = 3) {
    return std::abs(p.r - int(c.r * 255 + 0.5f)) <= tol && std::abs(p.g - int(c.g * 255 + 0.5f)) <= tol &&
           std::abs(p.b - int(c.b * 255 + 0.5f)) <= tol;
}

}  // namespace

TEST_F(ScreenTest, SceneAndUiShowWhereTheyShould) {
    Camera* cam = buildScene();
    buildUi();
    frameAndRead("scene.png");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);

    // UI: the panel keeps its exact colour, the bar is filled to 60 %, the dial a quarter.
    EXPECT_TRUE(near(at(50, 160), Color::fromHex(0x1c2433)));
    EXPECT_TRUE(near(at(64 + 472 * 3 / 10, 135), Color::fromHex(0xd23c32)));
    EXPECT_TRUE(near(at(64 + 472 * 8 / 10, 135), Color::fromHex(0x3a4252)));
    EXPECT_TRUE(near(at(1215, 65), Color::fromHex(0x40c060))) << "upper right quarter filled";
    EXPECT_FALSE(near(at(1165, 65), Color::fromHex(0x40c060))) << "upper left is not";
    EXPECT_FALSE(near(at(1215, 115), Color::fromHex(0x40c060))) << "lower right is not";
    int white = 0, dark = 0;
    for (int y = 52; y < 108; ++y)
        for (int x = 64; x < 544; ++x) {
            Px p = at(x, y);
            white += p.r > 230 && p.g > 230 && p.b > 230;
            dark += p.r < 12 && p.g < 12 && p.b < 12;
        }
    EXPECT_GT(white, 600) << "the title's glyphs";
    EXPECT_GT(dark, 300) << "their outline";
    EXPECT_EQ(renderer->missingGlyphs(kMission), 0);

    // 3D: lit colours where the objects are, sky above, fog on what is far.
    Px red = atWorld(cam, {-2.2f, 1.2f, 2});
    EXPECT_GT(red.r, red.g + 60);
    Px blue = atWorld(cam, {2.4f, 0.6f, 3}), yellow = atWorld(cam, {2.4f, 1.9f, 3.1f});
    EXPECT_GT(blue.b, blue.r + 60) << "crates of three colours drawn in one batch keep their own";
    EXPECT_GT(yellow.r, yellow.b + 60);
    EXPECT_GT(yellow.g, yellow.b + 40);
    Px sky = at(640, 200);
    EXPECT_GT(sky.b, sky.r) << "the sky is blue";
    Px far = atWorld(cam, {0, 1, 93});
    Color fog = RenderSettings::current().fogColor;
    EXPECT_LT(std::abs(far.r - int(fog.r * 255)) + std::abs(far.g - int(fog.g * 255)), std::abs(red.r - int(fog.r * 255)) + std::abs(red.g - int(fog.g * 255)))
        << "the far crate is nearer the fog colour than the near one";
    const RenderStats& st = renderer->stats();
    EXPECT_GT(st.visible, 10);
    EXPECT_LT(st.drawCalls, st.visible) << "equal walls batch into one draw";
    EXPECT_EQ(st.pointLights, 1);
}

TEST_F(ScreenTest, SceneDrawnSmallerIsStretchedAndTheUiStaysSharp) {
    for (auto [asked, kept] : std::vector<std::pair<float, float>>{{0.5f, 0.5f}, {0.0f, 0.25f}, {3.0f, 1.0f}, {NAN, 1.0f}}) {
        renderer->setRenderScale(asked);
        EXPECT_EQ(renderer->renderScale(), kept) << asked;
    }
    Camera* cam = buildScene();
    buildUi();
    const Vec3 probes[] = {{-2.2f, 1.2f, 2}, {2.4f, 0.6f, 3}, {0, 0, 12}, {0, 1, 93}};
    std::vector<Px> full, half;
    std::vector<uint8_t> uiFull;
    auto grab = [&](float scale, std::vector<Px>& px, const char* file) {
        renderer->setRenderScale(scale);
        frameAndRead(file);
        for (Vec3 w : probes) px.push_back(atWorld(cam, w));
    };
    auto title = [&] {
        std::vector<uint8_t> v;
        for (int y = 52; y < 108; ++y)
            for (int x = 64; x < 544; ++x) v.push_back(at(x, y).r);
        return v;
    };
    grab(1.0f, full, "scale-1.png");
    uiFull = title();
    grab(0.5f, half, "scale-0.5.png");
    for (size_t i = 0; i < full.size(); ++i)
        EXPECT_LT(std::abs(full[i].r - half[i].r) + std::abs(full[i].g - half[i].g) + std::abs(full[i].b - half[i].b), 24)
            << "the scene fills the window at the same place, probe " << i;
    EXPECT_TRUE(near(at(50, 160), Color::fromHex(0x1c2433))) << "UI colours exact over a stretched scene";
    EXPECT_EQ(title(), uiFull) << "text drawn at full size over an opaque panel: the same pixels";
    EXPECT_GT(renderer->stats().visible, 10);
}

// Over a stretched scene the UI is painted into a layer only when it changes; frames between
// show the kept layer over the scene of their own frame.
TEST_F(ScreenTest, UiLayerIsRepaintedOnlyWhenTheUiChanges) {
    Camera* cam = buildScene();
    buildUi();
    UiDrawCmd wide;  // a line far wider than its box: the layer shows where the glyphs fall
    wide.kind = UiDrawCmd::Kind::Text;
    wide.rect = {620, 420, 40, 40};
    wide.text = "WWWWWWWWWWWWWWWW";
    wide.fontSize = 32;
    wide.align = TextAlign::Center;
    wide.color = Color::fromHex(0xffffff);
    ui.cmds.push_back(wide);
    renderer->setRenderScale(0.5f);
    renderer->setPhaseTiming(true);  // counts the pixels painted
    frameAndRead("layer-1.png");
    EXPECT_TRUE(renderer->stats().uiPainted);
    const int wholeFragments = renderer->stats().uiFragments;
    int glyphs = 0;
    for (int y = 420; y < 460; ++y)
        for (int x = 440; x < 560; ++x) glyphs += at(x, y).r > 240 && at(x, y).g > 240 && at(x, y).b > 240;
    EXPECT_GT(glyphs, 200) << "the text's left part, well outside its box";
    const Px red = atWorld(cam, {-2.2f, 1.2f, 2});

    cam->transform().setPosition(cam->transform().position() + Vec3{1.5f, 0, 0});  // the scene moves, the UI not
    frameAndRead("layer-2.png");
    EXPECT_FALSE(renderer->stats().uiPainted);
    EXPECT_TRUE(near(at(50, 160), Color::fromHex(0x1c2433))) << "the kept panel";
    EXPECT_TRUE(near(at(64 + 472 * 3 / 10, 135), Color::fromHex(0xd23c32))) << "the kept bar";
    const Px moved = atWorld(cam, {-2.2f, 1.2f, 2});
    EXPECT_LT(std::abs(moved.r - red.r) + std::abs(moved.g - red.g), 40) << "the crate is drawn where the moved camera sees it";
    EXPECT_GT(moved.r, moved.g + 60);

    ui.cmds[3].fillAmount = 0.9f;  // the bar grows
    frameAndRead("layer-3.png");
    EXPECT_TRUE(renderer->stats().uiPainted);
    EXPECT_TRUE(near(at(64 + 472 * 8 / 10, 135), Color::fromHex(0xd23c32)));
    EXPECT_LT(renderer->stats().uiFragments, wholeFragments / 2) << "only the bar's box is painted again";

    // Commands that move, shrink and change paint again only where they were and are: the
    // picture is the one a whole repaint gives (a list of another length is painted whole).
    ui.cmds[4].rect.x -= 20;           // the dial moves a little: its old right edge is scene again
    ui.cmds[3].fillAmount = 0.2f;      // the bar shrinks
    ui.cmds[1].text = "Mission 2";     // the title shortens
    frameAndRead("layer-4.png");
    EXPECT_TRUE(renderer->stats().uiPainted);
    const std::vector<uint8_t> partial = shot.rgba;
    ui.cmds.push_back(UiDrawCmd{});    // paints nothing, but the list is longer
    frameAndRead("layer-5.png");
    EXPECT_TRUE(renderer->stats().uiPainted);
    EXPECT_TRUE(shot.rgba == partial) << "a partial repaint differs from the whole one";

    renderer->setInspectorVisible(true);  // follows the pointer: painted every frame
    for (int i = 0; i < 2; ++i) {
        renderer->render();
        EXPECT_TRUE(renderer->stats().uiPainted);
    }
    renderer->setInspectorVisible(false);
    renderer->render();
    renderer->render();
    EXPECT_FALSE(renderer->stats().uiPainted);
}

// The game makes its glyph atlas on a worker while the window opens: text drawn with it is the
// text an atlas built in init draws, outlines included.
TEST_F(ScreenTest, AnAtlasMadeWhileTheWindowOpensDrawsTheSameText) {
    buildUi();
    frameAndRead("atlas-in-init.png");
    const std::vector<uint8_t> inInit = shot.rgba;
    reopen(hidden(), [] { GlRenderer::prepareAtlas(Engine::contentDir()); });
    frameAndRead("atlas-prepared.png");
    EXPECT_TRUE(shot.rgba == inInit);
    EXPECT_EQ(renderer->missingGlyphs(kMission), 0);
}

// Frames finished on the CPU keep the layer only in the squares the UI covers: once a card over
// the whole screen is gone, its room goes back, and the picture stays the one a repaint gives.
TEST_F(ScreenTest, AUiLayerThatOnceCoveredTheScreenGivesItsRoomBack) {
    if (!window.softwarePresent()) GTEST_SKIP() << "frames are finished by the GL here";
    buildScene();
    buildUi();
    renderer->setRenderScale(0.5f);
    UiDrawCmd card;
    card.kind = UiDrawCmd::Kind::Rect;
    card.rect = {0, 0, float(window.width()), float(window.height())};
    card.color = {0, 0, 0, 0.5f};
    ui.cmds.push_back(card);
    frameAndRead("card.png");
    const size_t tiles = size_t((window.width() + 31) / 32) * size_t((window.height() + 31) / 32);
    const size_t whole = renderer->uiLayerBytes();
    EXPECT_GE(whole, tiles * 32 * 32 * 4) << "every square is covered";
    ui.cmds.pop_back();  // the card goes; the panel and its bar stay
    frameAndRead("card-gone.png");
    const std::vector<uint8_t> kept = shot.rgba;
    EXPECT_LT(renderer->uiLayerBytes(), whole / 2);
    ui.cmds.push_back(UiDrawCmd{});  // a list of another length: painted whole
    frameAndRead("card-gone-whole.png");
    EXPECT_TRUE(shot.rgba == kept) << "the squares kept their pixels when they moved";
}

// A ball small on screen is drawn with fewer triangles, and still where and as it should be.
TEST_F(ScreenTest, RoundThingsFarAwayTakeFewerTriangles) {
    GameObject::Create("Sun")->AddComponent<Light>();
    MeshRenderer* ball = prop("Ball", "sphere", {0, 1, 3}, {"#d02020"}, {1.5f, 1.5f, 1.5f});
    GameObject* co = GameObject::Create("Main Camera");
    co->tag = "MainCamera";
    Camera* cam = co->AddComponent<Camera>();
    ui.cmds.clear();
    int near = 0;
    for (float z : {3.0f, 60.0f}) {
        SCOPED_TRACE(z);
        ball->transform().setPosition({0, 1, z});
        co->transform().setRotation(Quat::lookRotation(Vec3{0, 1, z}));
        frameAndRead("far_ball.png");
        const int tris = renderer->stats().triangles;
        if (z < 10) near = tris;
        else EXPECT_LT(tris * 2, near) << "the far ball is coarse";
        Px p = atWorld(cam, {0, 1, z});
        EXPECT_GT(p.r, p.g + 60) << "the ball shows at its place";
    }
    // A limb is as coarse as it is thin, however long; what covers no pixel is not drawn at all.
    ball->gameObject().SetActive(false);
    co->transform().setPosition({0, 0, 0});
    co->transform().setRotation(Quat::identity());
    MeshRenderer* limb = prop("Limb", "capsule", {0, 1, 6}, {"#d02020"}, {0.08f, 0.6f, 0.08f}, {0, 0, 80});
    frameAndRead("thin_limb.png");
    EXPECT_EQ(renderer->stats().visible, 1);
    EXPECT_LT(renderer->stats().triangles, 120) << "a limb a few pixels thick keeps a few segments";
    EXPECT_GT(atWorld(cam, {0, 1, 6}).r, 150) << "and shows";
    limb->transform().setLocalScale({0.002f, 0.002f, 0.002f});
    renderer->render();
    EXPECT_EQ(renderer->stats().visible, 0) << "a speck far smaller than a pixel";
    EXPECT_EQ(renderer->stats().culled, 1);
}

// A figure (what one BlobShadow groups) is drawn at one level of detail for all its parts, by its
// size on screen: near, every part as it is; far, without the parts that would cover a pixel or
// two (not the thin but wide ones), and with coarser round ones; back near, it regains them only
// well past the level's edge.
TEST_F(ScreenTest, FarFiguresDropTheirSmallPartsAndDoNotFlickerAtTheEdge) {
    GameObject::Create("Sun")->AddComponent<Light>();
    GameObject* co = GameObject::Create("Main Camera");
    co->tag = "MainCamera";
    co->transform().setPosition({0, 0.9f, 0});
    Camera* cam = co->AddComponent<Camera>();
    ui.cmds.clear();
    auto figure = [&](const char* name, float x) {
        GameObject* root = GameObject::Create(name);
        root->transform().setPosition({x, 0, 10});
        root->AddComponent<BlobShadow>();
        auto part = [&](const char* n, const char* mesh, Vec3 at, Vec3 scale, const char* mat) {
            prop(n, mesh, at + Vec3{x, 0, 10}, {mat}, scale)->transform().setParent(root);
        };
        part("Body", "capsule", {0, 0.8f, 0}, {0.5f, 0.8f, 0.3f}, "#3050a0");
        part("Head", "sphere", {0, 1.75f, 0}, {0.25f, 0.25f, 0.25f}, "#e0b090");
        part("Eye.L", "sphere", {-0.05f, 1.78f, -0.12f}, {0.03f, 0.02f, 0.015f}, "#161616");
        part("Eye.R", "sphere", {0.05f, 1.78f, -0.12f}, {0.03f, 0.02f, 0.015f}, "#161616");
        part("Shield", "box", {0.35f, 1.0f, -0.2f}, {0.02f, 0.5f, 0.5f}, "#a0a0a0");  // thin, but wide seen face on
        return root;
    };
    GameObject* a = figure("Figure", 0);
    // The distance at which the figure (1.875 m from its feet to the top of its head) is px
    // pixels tall in the scene as drawn (at the render scale).
    const int sh = int(float(window.height()) * renderer->renderScale() + 0.5f);
    const float pixelsPerSlope = cam->projectionMatrix(float(window.width()) / float(window.height())).m[5] * float(sh) * 0.5f;
    auto at = [&](GameObject* f, float px) {
        Vec3 p = f->transform().position();
        f->transform().setPosition({p.x, 0, 1.875f * pixelsPerSlope / px});
    };
    auto drawn = [&](const char* file) {
        frameAndRead(file);
        return renderer->stats().visible;
    };
    at(a, 200);
    a->GetComponent<BlobShadow>()->setEnabled(false);
    const int looseTriangles = (drawn("figure_loose.png"), renderer->stats().triangles);
    a->GetComponent<BlobShadow>()->setEnabled(true);
    EXPECT_EQ(drawn("figure_near.png"), 5) << "near: every part";
    EXPECT_EQ(renderer->stats().triangles, looseTriangles) << "as the same parts are drawn outside a figure";
    at(a, 60);
    EXPECT_EQ(drawn("figure_far.png"), 3) << "far: body, head and shield, no eyes";
    EXPECT_GT(atWorld(cam, a->transform().position() + Vec3{0, 1.75f, 0}).r, 150) << "the head shows";
    GameObject* eye = a->transform().find("Eye.L");
    eye->transform().setParent(nullptr);
    EXPECT_EQ(drawn("figure_far.png"), 4) << "an eye taken off the figure is drawn as a thing of its own";
    eye->transform().setParent(a);
    // Just above the edge it left the whole level at, it stays far; a figure that was never far
    // at the same size is whole. Well above, both are.
    GameObject* b = figure("Other", 0.8f);
    for (float px : {84.0f, 88.0f, 84.0f}) {
        SCOPED_TRACE(px);
        at(a, px);
        at(b, px);
        EXPECT_EQ(drawn("figure_edge.png"), 3 + 5);
    }
    at(a, 120);
    at(b, 120);
    EXPECT_EQ(drawn("figure_back.png"), 10);
}

// A large floor whose lamp is too near for the plane's cells is lit per vertex on a plane cut
// finer: its pool of light is the one a floor lit per pixel shows (a thin box floor here).
TEST_F(ScreenTest, LargeFloorsNearALampShowItsLightAsPerPixel) {
    // Light kept under full white: past it the light worked out per vertex is eased off, per pixel not.
    GameObject::Create("Sun")->AddComponent<Light>()->intensity = 0.2f;
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform().setPosition({0, 2, 8});
    auto* pl = lamp->AddComponent<Light>();
    pl->type = LightType::Point;
    pl->color = Color::fromHex(0xffc080);
    pl->intensity = 0.5f;
    pl->range = 12;  // the plane's 3.3 m cells are too coarse for it, the finer plane's are not
    GameObject* co = GameObject::Create("Main Camera");
    co->tag = "MainCamera";
    co->transform().setPosition({0, 7, -4});
    co->transform().setRotation(Quat::lookRotation(Vec3{0, -7, 12}));
    Camera* cam = co->AddComponent<Camera>();
    ui.cmds.clear();
    const Vec3 probes[] = {{0, 0, 8}, {-3, 0, 8}, {4, 0, 6}, {2, 0, 11}, {-5, 0, 12}, {6, 0, 4}, {0, 0, 19}};
    auto sample = [&](std::vector<Px>& out) {
        for (Vec3 w : probes) out.push_back(atWorld(cam, w));
    };
    MeshRenderer* plane = prop("Floor", "plane", {0, 0, 8}, {"#808080"}, {4, 1, 4});
    frameAndRead("floor_plane.png");
    EXPECT_GT(renderer->stats().triangles, 288) << "the finer plane";
    std::vector<Px> vertexLit, pixelLit;
    sample(vertexLit);
    plane->gameObject().SetActive(false);
    prop("Floor box", "box", {0, -0.005f, 8}, {"#808080"}, {40, 0.01f, 40});
    frameAndRead("floor_box.png");
    sample(pixelLit);
    EXPECT_GT(pixelLit[0].r, pixelLit[6].r + 30) << "the lamp's pool shows";
    for (size_t i = 0; i < vertexLit.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(vertexLit[i].r, pixelLit[i].r, 4);
        EXPECT_NEAR(vertexLit[i].g, pixelLit[i].g, 4);
        EXPECT_NEAR(vertexLit[i].b, pixelLit[i].b, 4);
    }
}

TEST_F(ScreenTest, CullsWhatIsBehindAndSwitchesCameras) {
    Camera* cam = buildScene();
    ui.cmds.clear();
    frameAndRead("before.png");
    int culledFront = renderer->stats().culled;
    // A second camera of higher depth looking back from the wall: the view changes and the
    // objects behind it are culled.
    GameObject* o = GameObject::Create("Cut camera");
    o->transform().setPosition({0, 2, 30});
    o->transform().setRotation(Quat::lookRotation({0, -0.1f, 1}));
    auto* cut = o->AddComponent<Camera>();
    cut->depth = 1;
    cut->clearFlags = CameraClear::SolidColor;
    cut->clearColor = Color::fromHex(0x203040);
    EXPECT_EQ(Camera::current(), cut);
    frameAndRead("cut_camera.png");
    EXPECT_GT(renderer->stats().culled, culledFront + 8) << "crates, people, car and tree are behind";
    EXPECT_TRUE(near(at(640, 60), Color::fromHex(0x203040))) << "solid clear colour above the wall";
    o->SetActive(false);
    EXPECT_EQ(Camera::current(), cam);
}

TEST_F(ScreenTest, ShadowsLieUnderCastersAndFiguresCastOne) {
    auto look = GameObject::Create("Look")->AddComponent<RenderSettings>();
    look->fog = false;
    GameObject::Create("Sun")->AddComponent<Light>()->gameObject().transform().setEulerAngles({90, 0, 0});  // straight down
    prop("Ground", "plane", {0, 0, 0}, {"#808080"}, {3, 1, 3});
    prop("Crate", "box", {-3, 0.5f, 4}, {"#c8372d"});
    MeshRenderer* flat = prop("Mat", "box", {3, 0.01f, 4}, {"#202020"}, {1, 0.02f, 1});
    MeshRenderer* off = prop("Ghost", "box", {0, 0.5f, 8}, {"#c8372d"});
    off->castShadows = false;
    // A figure of parts: legs on the ground, a head in the air, one shadow for all of it.
    GameObject* fig = GameObject::Create("Figure");
    fig->transform().setPosition({3, 0, 10});
    fig->AddComponent<BlobShadow>();
    MeshRenderer* legs = prop("Legs", "box", {3, 0.5f, 10}, {"#3050a0"}, {0.4f, 1, 0.4f});
    MeshRenderer* head = prop("Head", "sphere", {3, 1.7f, 10}, {"#e0b090"}, {0.5f, 0.5f, 0.5f});
    legs->transform().setParent(fig);
    head->transform().setParent(fig);
    GameObject* co = GameObject::Create("cam");
    co->transform().setPosition({0, 6, -2});
    co->transform().setRotation(Quat::lookRotation(Vec3{0, 0, 6} - Vec3{0, 6, -2}));
    auto* cam = co->AddComponent<Camera>();
    ui.cmds.clear();
    frameAndRead("shadows.png");
    EXPECT_EQ(renderer->stats().shadows, 2) << "the crate and the figure; not the flat mat, not the ghost";
    Px under = atWorld(cam, {-3.0f, 0, 3.4f}), open = atWorld(cam, {-1.5f, 0, 3.4f});
    EXPECT_LT(under.r + 12, open.r) << "the ground at the crate's foot is in its shadow";
    Px ghost = atWorld(cam, {0, 0, 7.3f});
    EXPECT_NEAR(ghost.r, open.r, 6) << "a renderer that casts none leaves the ground lit";
    (void)flat;
}

TEST_F(ScreenTest, TexturedMaterialsUseOffsetAndScale) {
    // A 2x2 checker: red/white on top, white/red below; nearest filtering keeps the cells sharp.
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 2;
    tex->rgba = {255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255};
    tex->smooth = false;
    Assets::put<Texture>("checker", tex);
    auto mat = std::make_shared<Material>();
    mat->shader = ShaderKind::Unlit;
    mat->mainTexture = Assets::ref<Texture>("checker");
    Assets::put<Material>("checker", mat);

    auto look = GameObject::Create("Look")->AddComponent<RenderSettings>();
    look->fog = false;
    GameObject* co = GameObject::Create("cam");
    co->transform().setPosition({0, 0, -1.2f});
    auto* cam = co->AddComponent<Camera>();
    cam->fieldOfView = 60;
    prop("Card", "quad", {0, 0, 0}, {"checker"});
    ui.cmds.clear();
    frameAndRead("texture.png");
    Px topLeft = atWorld(cam, {-0.25f, 0.25f, 0}), topRight = atWorld(cam, {0.25f, 0.25f, 0});
    EXPECT_TRUE(topLeft.r > 200 && topLeft.g < 40) << "picture row 0 on top";
    EXPECT_GT(topRight.g, 200);
    // Offset by half a cell in u: the colours swap sides.
    mat->textureOffset = {0.5f, 0};
    frameAndRead("texture_offset.png");
    EXPECT_GT(atWorld(cam, {-0.25f, 0.25f, 0}).g, 200);
    mat->textureOffset = {0, 0};
    mat->textureScale = {2, 2};  // four repeats: each cell a quarter of the card
    frameAndRead("texture_scale.png");
    EXPECT_LT(atWorld(cam, {-0.375f, 0.375f, 0}).g, 40) << "first cell of the first repeat: red";
    EXPECT_GT(atWorld(cam, {-0.125f, 0.375f, 0}).g, 200) << "second cell of the first repeat: white";
    EXPECT_LT(atWorld(cam, {0.125f, 0.375f, 0}).g, 40) << "the second repeat starts red again";
    // Changing the pixels re-uploads them.
    tex->rgba[1] = 255;
    tex->rgba[2] = 255;
    tex->version++;
    mat->textureScale = {1, 1};
    frameAndRead("texture_changed.png");
    EXPECT_GT(atWorld(cam, {-0.25f, 0.25f, 0}).g, 200);
}

// A content texture's pixels go once the GL has them; a new context reads its file again, and
// one whose file is gone by then is drawn without it (logged), the frame going on.
TEST_F(ScreenTest, AContentTextureLetsItsPixelsGoAndIsReadAgainForANewContext) {
    const std::vector<uint8_t> checker = {255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255};
    std::vector<uint8_t> png;
    ASSERT_TRUE(encodePng(checker.data(), 2, 2, png));
    write("textures/checker.png", std::string(png.begin(), png.end()));
    std::shared_ptr<Texture> tex = Assets::ref<Texture>("checker").ptr;
    ASSERT_TRUE(tex);
    tex->smooth = false;
    auto mat = std::make_shared<Material>();
    mat->shader = ShaderKind::Unlit;  // white: the texture's own colours
    mat->mainTexture = Assets::ref<Texture>("checker");
    Assets::put<Material>("checker", mat);
    GameObject::Create("Look")->AddComponent<RenderSettings>()->fog = false;
    GameObject* co = GameObject::Create("cam");
    co->transform().setPosition({0, 0, -1.2f});
    auto* cam = co->AddComponent<Camera>();
    prop("Card", "quad", {0, 0, 0}, {"checker"});
    ui.cmds.clear();
    struct Case { const char* what; bool fileKept; };
    for (const Case c : {Case{"first context", true}, Case{"a new context", true}, Case{"a new context, file gone", false}}) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) != "first context") reopen();
        if (!c.fileKept) std::filesystem::remove(content / "textures/checker.png");
        const uint64_t logged = Log::nextSeq();
        auto refusals = [&] {
            int n = 0;
            for (const Log::Line& l : Log::since(logged)) n += l.text.find("texture checker cannot be read again") != std::string::npos;
            return n;
        };
        frameAndRead("texture_file.png");
        EXPECT_TRUE(tex->rgba.empty()) << "the GL keeps the pixels; ours go";
        EXPECT_EQ(tex->width, 2);
        const Px topLeft = atWorld(cam, {-0.25f, 0.25f, 0}), topRight = atWorld(cam, {0.25f, 0.25f, 0});
        if (c.fileKept) {
            EXPECT_TRUE(topLeft.r > 200 && topLeft.g < 40 && topRight.g > 200) << "the checker, read again";
            EXPECT_EQ(refusals(), 0);
        } else {
            EXPECT_TRUE(near(topLeft, mat->color) && near(topRight, mat->color)) << "the card's white alone";
            frameAndRead("texture_file.png");
            EXPECT_EQ(refusals(), 1) << "said once";
        }
    }
}

TEST_F(ScreenTest, UnlitSurfacesShowTheirOwnColourBetweenLitOnes) {
    // Lit and unlit surfaces share a program, lighting switched per draw: drawn nearest first,
    // a lit card, an unlit one, then a lit box, each must come out as its own kind.
    auto look = GameObject::Create("Look")->AddComponent<RenderSettings>();
    look->fog = false;
    look->ambientColor = look->groundColor = {0.2f, 0.2f, 0.2f, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles({48, -35, 0});
    sun->AddComponent<Light>()->intensity = 0.3f;
    auto flat = std::make_shared<Material>();
    flat->shader = ShaderKind::Unlit;
    flat->color = Color::fromHex(0x808080);
    Assets::put<Material>("flat grey", flat);
    GameObject* co = GameObject::Create("cam");
    co->transform().setPosition({0, 0, -1.2f});
    auto* cam = co->AddComponent<Camera>();
    cam->fieldOfView = 60;
    prop("Lit card", "quad", {-0.45f, 0, 0}, {"#808080"}, {0.4f, 0.4f, 0.4f});
    prop("Unlit card", "quad", {0, 0, 0.3f}, {"flat grey"}, {0.4f, 0.4f, 0.4f});
    prop("Lit box", "box", {0.55f, 0, 0.6f}, {"#808080"}, {0.4f, 0.4f, 0.4f});
    ui.cmds.clear();
    for (int frame = 0; frame < 2; ++frame) {  // the second frame starts from the first one's uniforms
        frameAndRead("unlit_between_lit.png");
        EXPECT_TRUE(near(atWorld(cam, {0, 0, 0.3f}), flat->color, 2)) << "the unlit card: its colour, whatever the sun";
        for (Vec3 lit : {Vec3{-0.45f, 0, 0}, Vec3{0.55f, 0, 0.4f}}) {
            Px p = atWorld(cam, lit);
            EXPECT_LT(p.g, 110) << "a lit surface in dim light, at x " << lit.x;
            EXPECT_GT(p.g, 5) << "...yet lit, at x " << lit.x;
        }
    }
}

TEST_F(ScreenTest, ATintedRendererShowsItsTintYetBatchesWithTheOthers) {
    // Three equal boxes in one instanced draw: the middle one flashed flat red, its right-hand
    // neighbour half white; the left one, untinted, must keep the plain lit grey.
    auto look = GameObject::Create("Look")->AddComponent<RenderSettings>();
    look->fog = false;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles({48, -35, 0});
    sun->AddComponent<Light>()->intensity = 0.6f;
    GameObject* co = GameObject::Create("cam");
    co->transform().setPosition({0, 0, -2});
    auto* cam = co->AddComponent<Camera>();
    cam->fieldOfView = 60;
    prop("Plain", "box", {-0.6f, 0, 0}, {"#606060"}, {0.4f, 0.4f, 0.4f});
    MeshRenderer* red = prop("Red", "box", {0, 0, 0}, {"#606060"}, {0.4f, 0.4f, 0.4f});
    MeshRenderer* half = prop("Half", "box", {0.6f, 0, 0}, {"#606060"}, {0.4f, 0.4f, 0.4f});
    ui.cmds.clear();
    frameAndRead("tint_before.png");
    const Px plainBefore = atWorld(cam, {-0.6f, 0, -0.2f}), halfBefore = atWorld(cam, {0.6f, 0, -0.2f});
    const int draws = renderer->stats().drawCalls;
    red->tint = {1, 0, 0, 1};
    half->tint = {1, 1, 1, 0.5f};
    frameAndRead("tint_after.png");
    EXPECT_TRUE(near(atWorld(cam, {0, 0, -0.2f}), {1, 0, 0, 1}, 2)) << "a full tint is the tint's colour, whatever the light";
    const Px plain = atWorld(cam, {-0.6f, 0, -0.2f}), halfNow = atWorld(cam, {0.6f, 0, -0.2f});
    EXPECT_EQ(plain.g, plainBefore.g) << "an untinted neighbour in the same batch is unchanged";
    EXPECT_NEAR(halfNow.g, (halfBefore.g + 255) / 2, 3) << "half a white tint is halfway to white";
    EXPECT_EQ(renderer->stats().drawCalls, draws) << "tints cost no draws";
}

// Parts shaded alike go down in one draw whatever their meshes (a figure's box hips, capsule
// limbs and round head), each in its own colour at its own place.
TEST_F(ScreenTest, PartsShadedAlikeShareOneDrawWhateverTheirMesh) {
    GameObject::Create("Sun")->AddComponent<Light>();
    GameObject* co = GameObject::Create("cam");
    co->transform().setPosition({0, 0, -3});
    Camera* cam = co->AddComponent<Camera>();
    struct Part {
        const char* mesh;
        const char* colour;
        float x;
    };
    const Part parts[] = {{"box", "#d02020", -1.5f}, {"sphere", "#20d020", -0.5f}, {"capsule", "#2020d0", 0.5f}, {"cylinder", "#d0d020", 1.5f}};
    std::vector<MeshRenderer*> rs;
    for (const Part& p : parts) rs.push_back(prop(p.mesh, p.mesh, {p.x, 0, 0}, {p.colour}, {0.5f, 0.5f, 0.5f}));
    ui.cmds.clear();
    frameAndRead("alike_meshes.png");
    const int mixed = renderer->stats().drawCalls;
    for (const Part& p : parts) {
        SCOPED_TRACE(p.mesh);
        const Px px = atWorld(cam, {p.x, 0, -0.2f});
        const Color c = Color::fromHex(uint32_t(std::stoul(p.colour + 1, nullptr, 16)));
        EXPECT_GT(px.r * c.r + px.g * c.g + px.b * c.b, 1.5f * float(px.r + px.g + px.b) / 3) << "its own colour at its place";
    }
    for (MeshRenderer* r : rs) r->mesh = "box";
    renderer->render();
    EXPECT_EQ(renderer->stats().drawCalls, mixed) << "four meshes cost no more draws than one";
}

// Parts near different lamps take each its own lamp per pixel, yet share one draw: which lamp
// goes with the vertices, the frame's lights stay bound.
TEST_F(ScreenTest, PartsLitPerPixelByDifferentLampsShareOneDraw) {
    GameObject::Create("Sun")->AddComponent<Light>()->intensity = 0.2f;
    GameObject* co = GameObject::Create("cam");
    co->transform().setPosition({0, 0, -3});
    Camera* cam = co->AddComponent<Camera>();
    struct Lamp {
        uint32_t colour;
        float x;
    };
    for (const Lamp& l : {Lamp{0xff2020, -1}, Lamp{0x20ff20, 1}}) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform().setPosition({l.x, 0, -0.8f});
        auto* pl = lamp->AddComponent<Light>();
        pl->type = LightType::Point;
        pl->color = Color::fromHex(l.colour);
        pl->intensity = 1;
        pl->range = 1.2f;  // reaches its own box only, whose faces are too coarse for it per vertex
    }
    ui.cmds.clear();
    MeshRenderer* left = prop("Left", "box", {-1, 0, 0}, {"#808080"}, {0.5f, 0.5f, 0.5f});
    MeshRenderer* right = prop("Right", "box", {1, 0, 0}, {"#808080"}, {0.5f, 0.5f, 0.5f});
    left->castShadows = right->castShadows = false;
    const Vec3 faces[2] = {{-1, 0, -0.26f}, {1, 0, -0.26f}};
    Px alone[2];
    int one = 0;
    for (int k = 0; k < 2; ++k) {
        left->gameObject().SetActive(k == 0);
        right->gameObject().SetActive(k == 1);
        frameAndRead(k ? "lamps_right.png" : "lamps_left.png");
        alone[k] = atWorld(cam, faces[k]);
        one = renderer->stats().drawCalls;
    }
    EXPECT_GT(alone[0].r, alone[0].g + 20) << "the red lamp on the left box";
    EXPECT_GT(alone[1].g, alone[1].r + 20) << "the green lamp on the right box";
    left->gameObject().SetActive(true);
    frameAndRead("lamps_both.png");
    EXPECT_EQ(renderer->stats().drawCalls, one) << "the box lit by the other lamp joins the same draw";
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const Px both = atWorld(cam, faces[k]);
        EXPECT_NEAR(both.r, alone[k].r, 2);
        EXPECT_NEAR(both.g, alone[k].g, 2);
        EXPECT_NEAR(both.b, alone[k].b, 2);
    }
}

TEST_F(ScreenTest, KeysToggleFullscreenAndTheInspectorTakesItsClicks) {
    auto key = [](SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        return e;
    };
    struct Case { const char* what; SDL_Event e; bool fullscreen; };
    for (auto c : {Case{"F11", key(SDLK_F11), true}, Case{"F11 again", key(SDLK_F11), false},
                   Case{"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), true}, Case{"Enter alone", key(SDLK_RETURN), true},
                   Case{"Alt+keypad Enter", key(SDLK_KP_ENTER, KMOD_RALT), false}}) {
        SCOPED_TRACE(c.what);
        window.handleEvent(c.e);
        EXPECT_EQ(window.fullscreen(), c.fullscreen);
    }

    buildScene();
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    };
    EXPECT_FALSE(renderer->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 60, 60))) << "hidden: the game gets every click";
    SDL_Event f1 = key(SDLK_F1);
    EXPECT_TRUE(renderer->handleEvent(f1));
    EXPECT_TRUE(renderer->inspectorVisible());
    renderer->render();
    // Over the scene tree (top left) the inspector takes the click; over the open view it does not.
    renderer->handleEvent(mouse(SDL_MOUSEMOTION, 60, 60));
    renderer->render();
    EXPECT_TRUE(renderer->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 60, 60)));
    renderer->handleEvent(mouse(SDL_MOUSEBUTTONUP, 60, 60));
    renderer->handleEvent(mouse(SDL_MOUSEMOTION, 640, 300));
    renderer->render();
    EXPECT_FALSE(renderer->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 640, 300)));
    renderer->handleEvent(f1);
    EXPECT_FALSE(renderer->inspectorVisible());
}

TEST_F(ScreenTest, SteadyFramesAllocateNothing) {
    buildScene();
    buildUi();
    for (int i = 0; i < 30; ++i) renderer->render();  // warm up: lists at their size, shaders built
    long before = g_allocs.load();
    for (int i = 0; i < 100; ++i) {
        renderer->render();
        window.present();
    }
    EXPECT_EQ(g_allocs.load() - before, 0);
}

// Meshes drawn as joined triangle strips: expanded again, a strip gives exactly the list's
// front faces (none lost, none flipped, none twice), and whatever else it makes has no area.
// Round meshes (poles bridged over their corners at one point) take far fewer indices.
TEST(StripTest, AStripDrawsTheListsTrianglesAndOnlyJoinsBesides) {
    using Tri = std::array<uint32_t, 3>;
    auto turned = [](Tri t) {  // the same triangle, wound the same way, its smallest corner first
        while (t[0] > t[1] || t[0] > t[2]) t = {t[1], t[2], t[0]};
        return t;
    };
    auto check = [&](const std::string& what, const std::vector<uint32_t>& list, const std::vector<Vec3>& positions,
                     const std::vector<uint32_t>& strip) {
        std::multiset<Tri> want, got;
        for (size_t i = 0; i + 2 < list.size(); i += 3) want.insert(turned({list[i], list[i + 1], list[i + 2]}));
        int flat = 0;
        for (size_t k = 0; k + 2 < strip.size(); ++k) {
            const Tri t = k % 2 == 0 ? Tri{strip[k], strip[k + 1], strip[k + 2]} : Tri{strip[k + 1], strip[k], strip[k + 2]};
            const Vec3 a = positions[t[0]], b = positions[t[1]], c = positions[t[2]];
            if (cross(b - a, c - a) == Vec3{}) {
                ++flat;
                continue;
            }
            got.insert(turned(t));
        }
        EXPECT_EQ(got, want) << what << ": every front face, none flipped or doubled";
        EXPECT_EQ(strip.size() - 2, want.size() + size_t(flat)) << what;
        return strip.size();
    };
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        double atMost;  // indices per triangle of the list's three
    };
    const Case cases[] = {
        {"box (faces joined where they meet)", [](MeshBuilder& b) { b.box({1, 2, 3}); }, 2.4},
        {"capsule", [](MeshBuilder& b) { b.capsule(0.5f, 2, 24, 8); }, 1.2},
        {"small capsule (poles of single triangles)", [](MeshBuilder& b) { b.capsule(0.5f, 2, 6, 2); }, 1.6},
        {"plane", [](MeshBuilder& b) { b.plane(4, 4, 6); }, 1.4},
        {"cylinder with caps", [](MeshBuilder& b) { b.cylinder(0.5f, 2, 12); }, 1.7},
    };
    std::vector<Mesh> meshes;
    for (const Case& c : cases) {
        MeshBuilder b(c.name);
        c.build(b);
        meshes.push_back(b.finish());
        const Mesh& m = meshes.back();
        std::vector<uint32_t> strip;
        const size_t n = check(c.name, m.indices, m.positions, (glu::stripOf(m.indices.data(), m.indices.size(), m.positions, strip), strip));
        EXPECT_LE(double(n), c.atMost * double(m.indices.size()) / 3.0) << c.name << ": " << n << " indices";
    }
    // Two meshes in one draw, the second's vertices after the first's, the first's strip of
    // odd and of even length before the join: the second keeps its winding either way.
    std::set<size_t> parities;
    const Mesh &a = meshes[2], &b = meshes[0];
    for (size_t keep : {a.indices.size(), size_t(3)}) {  // all of it, or its first triangle alone
        std::vector<uint32_t> list(a.indices.begin(), a.indices.begin() + long(keep)), strip;
        std::vector<Vec3> positions = a.positions;
        positions.insert(positions.end(), b.positions.begin(), b.positions.end());
        std::vector<uint32_t> first, second;
        glu::stripOf(list.data(), list.size(), a.positions, first);
        glu::stripOf(b.indices.data(), b.indices.size(), b.positions, second);
        strip.assign({7, 7, 7});  // what the stream held before this draw: not part of it
        glu::joinStrip(strip, 3, first.data(), first.size(), 0);
        glu::joinStrip(strip, 3, second.data(), second.size(), uint32_t(a.positions.size()));
        for (uint32_t i : b.indices) list.push_back(i + uint32_t(a.positions.size()));
        check("joined, first strip of " + std::to_string(first.size()), list, positions, std::vector<uint32_t>(strip.begin() + 3, strip.end()));
        parities.insert(first.size() % 2);
    }
    EXPECT_EQ(parities.size(), 2u);
}

// The CPU's stretch and UI pass: the fast path writes exactly the plain path's pixels, and
// so does the scene handed over in bands of rows, for windows of every shape (odd widths, the
// scene at full size, a one-pixel scene), both channel orders, and a layer that is clear,
// partly covering and opaque in places.
TEST(FrameComposeTest, FastPathWritesThePlainPathsPixels) {
    if (!FrameCompose::fast()) GTEST_SKIP() << "no fast path on this CPU";
    struct Case {
        int sw, sh, w, h;
        bool bgr;
    };
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u, uint8_t(seed >> 24); };
    for (const Case& k : {Case{896, 504, 1280, 720, true}, Case{7, 5, 13, 9, false}, Case{64, 36, 64, 36, true}, Case{1, 1, 3, 2, true},
                          Case{45, 30, 67, 41, false}}) {
        std::vector<uint8_t> scene(size_t(k.sw) * size_t(k.sh) * 4);
        for (uint8_t& v : scene) v = next();
        // Squares of 4x4 pixels, about half of them covered, each pixel clear, opaque or between.
        const int tile = 4, tiles = ((k.w + tile - 1) / tile) * ((k.h + tile - 1) / tile);
        std::vector<int32_t> slots(static_cast<size_t>(tiles), -1);
        std::vector<uint8_t> squares;
        for (int32_t& at : slots) {
            if (next() % 2) continue;
            at = int32_t(squares.size() / (tile * tile * 4));
            for (int i = 0; i < tile * tile; ++i) {
                const uint8_t kind = next() % 3, a = kind == 0 ? 0 : kind == 1 ? 255 : next();
                for (int c = 0; c < 3; ++c) squares.push_back(uint8_t(a ? next() % (a + 1) : 0));  // premultiplied: colour <= cover
                squares.push_back(a);
            }
        }
        std::vector<uint8_t> pixels[3];
        for (int way = 0; way < 3; ++way) {  // plain, fast, fast with the scene in bands of 3 rows
            FrameCompose c;
            c.scene = scene.data(), c.sceneW = k.sw, c.sceneH = k.sh;
            c.squares = squares.data(), c.slots = slots.data(), c.tile = tile;
            pixels[way].assign(size_t(k.w + 3) * size_t(k.h) * 4, 7);  // a pitch wider than the row
            c.dest = pixels[way].data(), c.w = k.w, c.h = k.h, c.pitch = (k.w + 3) * 4, c.bgr = k.bgr;
            c.simd = way > 0;
            c.prepare();
            std::vector<uint8_t> scratch(c.scratchSize());
            if (way < 2) {
                c.run(0, k.h / 3, scratch.data());  // in two parts, as two threads do
                c.run(k.h / 3, k.h, scratch.data());
                continue;
            }
            std::vector<uint8_t> band;
            for (int g0 = 0, done = k.h; g0 < k.sh && done > 0; g0 += 3) {
                const int g1 = std::min(k.sh, g0 + 4);
                band.assign(scene.begin() + long(g0) * k.sw * 4, scene.begin() + long(g1) * k.sw * 4);  // only the band
                c.scene = band.data(), c.sceneFirstRow = g0;
                const int from = g1 == k.sh ? 0 : c.rowsWithin(g1);
                c.run(from, done, scratch.data());
                done = from;
            }
        }
        EXPECT_TRUE(pixels[0] == pixels[1]) << k.sw << "x" << k.sh << " -> " << k.w << "x" << k.h;
        EXPECT_TRUE(pixels[1] == pixels[2]) << "in bands: " << k.sw << "x" << k.sh << " -> " << k.w << "x" << k.h;
        EXPECT_EQ(pixels[0][size_t(k.w) * 4], 7) << "nothing written past a row";
    }
    // A plain-coloured scene stays that colour; an opaque UI pixel shows exactly.
    std::vector<uint8_t> scene(16 * 9 * 4), squares(8 * 8 * 4, 0), out(32 * 18 * 4);
    for (size_t i = 0; i < scene.size(); i += 4) scene[i] = 200, scene[i + 1] = 100, scene[i + 2] = 50, scene[i + 3] = 255;
    std::vector<int32_t> slots(4 * 3, -1);  // 8-pixel squares; the second holds window pixel (9, 5)
    slots[1] = 0;
    const size_t at = (size_t(5) * 8 + 1) * 4;
    squares[at] = 10, squares[at + 1] = 20, squares[at + 2] = 30, squares[at + 3] = 255;
    FrameCompose c;
    c.scene = scene.data(), c.sceneW = 16, c.sceneH = 9, c.squares = squares.data(), c.slots = slots.data(), c.tile = 8;
    c.dest = out.data(), c.w = 32, c.h = 18, c.pitch = 32 * 4, c.bgr = true;
    ComposeThreads threads;
    threads.run(c);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 4), (std::vector<int>{50, 100, 200, 255})) << "blue, green, red";
    EXPECT_EQ(std::vector<int>(out.end() - 4, out.end()), (std::vector<int>{50, 100, 200, 255}));
    const size_t ui = (size_t(5) * 32 + 9) * 4;
    EXPECT_EQ(std::vector<int>(out.begin() + long(ui), out.begin() + long(ui) + 4), (std::vector<int>{10, 20, 30, 255}));
}

// On a software GL frames are finished on the CPU into the window's pixels: they show what
// the GL's own stretch and UI pass show, within a step or two of rounding.
TEST_F(ScreenTest, FramesFinishedOnTheCpuMatchTheGlOnes) {
    if (window.glDescription().find("llvmpipe") == std::string::npos) GTEST_SKIP() << "not a software GL: " << window.glDescription();
    EXPECT_TRUE(window.softwarePresent());
    buildScene();
    buildUi();
    std::map<float, std::vector<uint8_t>> cpu;
    for (float scale : {0.7f, 1.0f}) {
        renderer->setRenderScale(scale);
        frameAndRead("cpu.png");
        cpu[scale] = shot.rgba;
    }
    WindowOptions o = hidden();
    o.softwarePresent = false;
    reopen(o);
    EXPECT_FALSE(window.softwarePresent());
    for (float scale : {0.7f, 1.0f}) {
        renderer->setRenderScale(scale);
        frameAndRead("gl.png");
        ASSERT_EQ(shot.rgba.size(), cpu[scale].size());
        int worst = 0, off = 0;
        for (size_t i = 0; i < shot.rgba.size(); ++i) {
            const int d = std::abs(int(shot.rgba[i]) - int(cpu[scale][i]));
            worst = std::max(worst, d);
            off += d > 2;
        }
        EXPECT_LE(worst, 8) << "scale " << scale;
        EXPECT_LT(off, int(shot.rgba.size() / 1000)) << "scale " << scale << ": values more than 2 apart";
    }
}

// An atlas built in init (no language given), from the content folder alone, draws every text of
// both string tables: no character of either language falls back to a missing glyph.
TEST_F(ScreenTest, TheStartupAtlasDrawsEveryStringOfBothLanguages) {
    renderer.reset();
    Glyphs::clear();
    const std::string before = Engine::contentDir();
    Engine::setContentDir(std::string(RT_SOURCE_DIR) + "/content");
    renderer = std::make_unique<GlRenderer>(window);
    std::string err;
    ASSERT_TRUE(renderer->init(err)) << err;
    std::string missing;
    size_t texts = 0;
    for (const char* language : Strings::kLanguages)
        for (const auto& [id, text] : Strings::table(language)) {
            ++texts;
            if (renderer->missingGlyphs(text) != 0) missing += std::string(language) + " " + id + ": " + text + "\n";
        }
    EXPECT_GT(texts, 300u);
    EXPECT_EQ(missing, "");
    Engine::setContentDir(before);
}

// The game's atlas, made while its window opens, holds the string table of the language shown
// only (no CJK punctuation or full-width forms either); a Chinese text then measured (a label
// fitted to its box) brings its characters in first and gets the size an atlas of both tables gives.
TEST_F(ScreenTest, AnEnglishAtlasTakesChineseTextInWhenItIsMeasured) {
    const std::string before = Engine::contentDir();
    Engine::setContentDir(std::string(RT_SOURCE_DIR) + "/content");
    Glyphs::clear();
    reopen(hidden(), [] { GlRenderer::prepareAtlas(Engine::contentDir(), "en"); });
    const char* rescued = "救援成功";  // in the Chinese table alone
    EXPECT_EQ(renderer->missingGlyphs(rescued), 4) << "the Chinese table is left out";
    EXPECT_EQ(renderer->missingGlyphs(Strings::table("en").begin()->second), 0);
    EXPECT_FALSE(Glyphs::has(0xfffd));
    const Vec2 measured = renderer->measureText(rescued, 32, 0);
    EXPECT_EQ(renderer->missingGlyphs(rescued), 0);
    renderer->measureText("A\xff B", 32, 0);
    EXPECT_TRUE(Glyphs::has(0xfffd)) << "damaged text brings the replacement character in";
    reopen(hidden());  // built in init, from every table
    const Vec2 whole = renderer->measureText(rescued, 32, 0);
    EXPECT_EQ(measured.x, whole.x);
    EXPECT_EQ(measured.y, whole.y);
    Engine::setContentDir(before);
}

TEST_F(ScreenTest, ResizesAndShowsTheInspector) {
    buildScene();
    buildUi();
    window.setSize(1920, 1080);
    EXPECT_EQ(window.width(), 1920);
    EXPECT_EQ(window.height(), 1080);
    renderer->setInspectorVisible(true);
    frameAndRead("inspector_1080.png");
    EXPECT_EQ(shot.width, 1920);
    EXPECT_EQ(Camera::screenWidth(), 1920);
    // New characters met while drawing are added to the atlas before the frame draws them.
    int builds = renderer->stats().atlasBuilds;
    ui.cmds[1].text = "救援成功！朋友们安全了";
    frameAndRead("new_glyphs.png");
    EXPECT_EQ(renderer->stats().atlasBuilds, builds + 1);
    EXPECT_EQ(renderer->missingGlyphs(ui.cmds[1].text), 0);
}

// The GL driver keeps allocations of its own until the process ends; they are not ours to check.
extern "C" int __lsan_is_turned_off() { return 1; }
