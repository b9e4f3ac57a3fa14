// Particle billboards on the screen under the offscreen video driver: they light up what is
// behind them, and what stands in front of them hides them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixtures.h"
#include "platform/core/assets.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

using namespace rt;
using namespace rt::test;

namespace {

// Opens a small hidden window, renders a scene into it and reads single spots back as brightness.
// The test compares spots before and after something is added: first the empty scene, then the
// wall, then the sparks. The frames differ only in what was added, so a change at a spot can be
// put down to it.
struct ParticleScreen : RenderTest {
    Window window;
    std::unique_ptr<GlRenderer> renderer;
    Texture shot;

    void SetUp() override {
        // Has to be set before the window opens, because SDL picks its video driver when it starts
        // up.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string err;
        WindowOptions o;
        o.width = 320;
        o.height = 240;
        o.hidden = true;
        if (!window.open(o, err)) GTEST_SKIP() << "no GL context here: " << err;
        renderer = std::make_unique<GlRenderer>(window);
        ASSERT_TRUE(renderer->init(err)) << err;
        renderer->setRenderScale(1);
        // An empty draw list, so that no UI covers the pixels measured.
        renderer->setUiSource([](UiDrawList& l, int, int) { l.cmds.clear(); });
    }
    void TearDown() override {
        // The renderer was made on this window and goes first, while the GL context still exists.
        renderer.reset();
        window.close();
    }
    int brightness(Camera* cam, Vec3 w) {
        renderer->render();
        // Read before present: after a swap the back buffer's contents are no longer defined.
        EXPECT_TRUE(window.readPixels(shot));
        window.present();
        Vec3 s = cam->worldToScreenPoint(w);
        // Rows of 4-byte pixels from the top, matching screen y running down: pixel (160, 120) of
        // 320 starts at (120 * 320 + 160) * 4 = 154240. The point must be on the screen, or the
        // index leaves the picture.
        const uint8_t* p = &shot.rgba[(size_t(s.y) * shot.width + size_t(s.x)) * 4];
        return p[0] + p[1] + p[2];
    }
};

TEST_F(ParticleScreen, SparksGlowOverTheSceneAndHideBehindWalls) {
    GameObject::Create("Look")->AddComponent<RenderSettings>()->fog = false;
    GameObject* co = GameObject::Create("cam");
    co->transform().setPosition({0, 1, -5});
    auto* cam = co->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->clearColor = {0.1f, 0.1f, 0.15f, 1};

    auto spark = [](Vec3 at) {
        GameObject* o = GameObject::Create("Fx");
        o->transform().setPosition(at);
        auto* p = o->AddComponent<ParticleSystem>();
        // Without speed or radius the 20 particles stack on one point, where their light adds up
        // to a clear spot.
        p->startSpeed = 0;
        p->radius = 0;
        p->startSize = 0.6f;
        p->lifetime = 10;
        p->rate = 0;
        p->startColor = {1, 0.8f, 0.2f, 1};
        // Emit places them at once without Play, and as the test runs no engine frame they neither
        // age nor move.
        p->Emit(20);
        return p;
    };
    // Seen from x 0, z -5, the line to the hidden point crosses z 0.5 at about x 0.79, close to
    // the centre of the wall placed at x 1.
    const Vec3 open{-1, 1, 0}, hidden{1, 1, 2};
    const int darkOpen = brightness(cam, open), darkHidden = brightness(cam, hidden);
    auto* wall = GameObject::Create("Wall")->AddComponent<MeshRenderer>();
    wall->gameObject().transform().setPosition({1, 1, 0.5f});
    wall->materials.push_back(Assets::ref<Material>("#404040"));
    const int wallOnly = brightness(cam, hidden);
    // Without this the last check could pass with the wall missing the spot altogether.
    ASSERT_NE(wallOnly, darkHidden) << "the wall stands between the camera and the hidden sparks";
    spark(open);
    spark(hidden);
    // Brightness is the sum of three channels, 765 at most, so 300 is far beyond rounding.
    EXPECT_GT(brightness(cam, open), darkOpen + 300) << "a glowing spot on the dark background";
    EXPECT_EQ(brightness(cam, hidden), wallOnly) << "the wall in front hides the sparks";
}

}  // namespace

// The GL driver's own allocations are not ours.
extern "C" int __lsan_is_turned_off() { return 1; }
