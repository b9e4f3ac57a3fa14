// bench_render: frame times of the screen at 1280x720 under the offscreen driver: ~300 lit boxes
// in a yard with people, cars, trees, four point lights and a HUD of panels, bars and text.
// Prints p50/p99 frame time (each frame waited for to the end), CPU time and peak RSS. Run
// pinned like the target machine:   taskset -c 0,1 build/release/bin/bench_render [frames]
// Switches to see what costs what: BENCH_NO_UI, BENCH_NO_TEXT, BENCH_NO_POINTS, BENCH_NO_SKY,
// BENCH_ONLY_GROUND, BENCH_NO_FINISH (frames pipelined as in the game), BENCH_LOG.
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register.h"
#include "platform/render/render_settings.h"
#include "tools/bench/rss.h"

using namespace rt;

// Measures whole engine frames over a fixed scene while the camera moves slowly round it. main
// opens a hidden window, puts a renderer on it, registers that with the engine and then fills the
// scene, mostly through prop. The renderer gets hud as its source of UI commands. A timed frame is
// the engine's frame, the present and, unless switched off, a wait for GL to finish. Environment
// variables leave out parts of the work, so the cost of a part shows as the difference between two
// runs.
static MeshRenderer* prop(const char* mesh, Vec3 pos, std::vector<std::string> mats, Vec3 scale = Vec3::one(), float yaw = 0) {
    GameObject* o = GameObject::Create(mesh);
    o->transform().setPosition(pos);
    o->transform().setLocalScale(scale);
    o->transform().setEulerAngles({0, yaw, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    for (auto& m : mats) r->materials.push_back(Assets::ref<Material>(m));
    return r;
}

static void hud(UiDrawList& l, int w, int h) {
    l.begin(w, h);
    // The returned pointer is used only until the next add, since the list may move its commands
    // as it grows.
    auto rect = [&](UiRect r, uint32_t rgb, float a, float round = 0) {
        UiDrawCmd& c = l.add();
        c.kind = UiDrawCmd::Kind::Rect;
        c.rect = r;
        c.color = Color::fromHex(rgb, a);
        c.rounding = round;
        return &c;
    };
    auto text = [&](UiRect r, const char* s, float size, TextAlign a) {
        // Leaving out the text alone keeps the panels, so the cost of glyphs can be told from that
        // of rectangles.
        if (getenv("BENCH_NO_TEXT")) return;
        UiDrawCmd& c = l.add();
        c.kind = UiDrawCmd::Kind::Text;
        c.rect = r;
        c.text = s;
        c.fontSize = size;
        c.align = a;
        c.outline = true;
    };
    // Climbs from 0 to just under 1 over 600 frames and starts again, so the bars and the dial
    // change from frame to frame.
    float t = float(Time::frameCount() % 600) / 600.0f;
    rect({20, 20, 360, 34}, 0x000000, 0.5f, 8);
    rect({26, 26, 348, 22}, 0xd23c32, 1, 6)->fillAmount = 1;
    // Lies over the full red bar, so the lost part shows red. It shrinks by width: at t = 0.5 it
    // is 348 * 0.75 = 261 wide.
    UiDrawCmd* life = rect({26, 26, 348 * (1 - t * 0.5f), 22}, 0x3cd250, 1, 6);
    (void)life;
    rect({20, 60, 260, 18}, 0x000000, 0.5f, 6);
    UiDrawCmd* stamina = rect({23, 63, 254, 12}, 0x40a0ff, 1, 4);
    // Turned from a rectangle into an image with a horizontal fill, so this bar shrinks by
    // fillAmount while its rectangle keeps its size.
    stamina->kind = UiDrawCmd::Kind::Image;
    stamina->fill = FillKind::Horizontal;
    stamina->fillAmount = 1 - t;
    text({0, 10, float(w), 50}, "05:00", 40, TextAlign::Center);
    text({float(w) - 420, 20, 400, 40}, "任务一：击败所有囚犯", 30, TextAlign::Right);
    text({float(w) - 420, 60, 400, 30}, "敌人 12 / 20  Enemies", 24, TextAlign::Right);
    for (int i = 0; i < 6; ++i) {
        // Two rows of three, counted from the right. At 1280x720 button 4 sits at x = 1084, y =
        // 616. A rounding of 42 is half the side, which makes them circles.
        UiRect b{float(w) - 100.0f - (i % 3) * 96.0f, float(h) - 200.0f + (i / 3) * 96.0f, 84, 84};
        rect(b, 0x1c2433, 0.75f, 42);
        text(b, i < 3 ? "拳" : "踢", 34, TextAlign::Center);
    }
    rect({40, float(h) - 240, 200, 200}, 0xffffff, 0.15f, 100);
    rect({100, float(h) - 180, 80, 80}, 0xffffff, 0.5f, 40);
    UiDrawCmd* dial = rect({float(w) / 2 - 40, float(h) - 110, 80, 80}, 0xffd040, 0.9f);
    dial->kind = UiDrawCmd::Kind::Image;
    dial->fill = FillKind::Radial360;
    dial->fillAmount = t;
    dial->fillOrigin = 2;
    l.end();
}

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(50, std::atoi(argv[1])) : 600;
    // The 0 keeps a driver the caller has chosen. SDL reads the variable when video starts, so
    // this comes before the window is opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // llvmpipe starts one raster thread per online CPU; pinned to fewer, that many is right.
    cpu_set_t set;
    if (!getenv("LP_NUM_THREADS") && sched_getaffinity(0, sizeof set, &set) == 0)
        setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&set)).c_str(), 1);
    Log::setStderr(getenv("BENCH_LOG") != nullptr);
    registerRenderTypes();
    Window window;
    std::string err;
    WindowOptions o;
    o.hidden = true;
    if (!window.open(o, err)) {
        std::fprintf(stderr, "bench_render: %s\n", err.c_str());
        return 1;
    }
    using rt::bench::rssNow;
    // The memory readings are running totals: the one taken after the renderer is set up still
    // includes the window and its context.
    double rssWindow = rssNow();
    GlRenderer renderer(window);
    if (!renderer.init(err)) {
        std::fprintf(stderr, "bench_render: %s\n", err.c_str());
        return 1;
    }
    if (!getenv("BENCH_NO_UI")) renderer.setUiSource(hud);
    double rssRenderer = rssNow();
    Engine::addSystem(&renderer);

    GameObject::Create("Look")->AddComponent<RenderSettings>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();
    const uint32_t lampColours[4] = {0xffa040, 0x60a0ff, 0xff5050, 0xffffff};
    // The lamps stand at x = -15, -5, 5 and 15. The count drops to 0 with BENCH_NO_POINTS, which
    // leaves the sun as the only light.
    for (int i = 0; i < (getenv("BENCH_NO_POINTS") ? 0 : 4); ++i) {
        GameObject* l = GameObject::Create("Lamp");
        l->transform().setPosition({-15.0f + i * 10, 2.5f, 10});
        auto* pl = l->AddComponent<Light>();
        pl->type = LightType::Point;
        pl->color = Color::fromHex(lampColours[i]);
        pl->intensity = 2;
        pl->range = 9;
    }
    prop("plane", {0, 0, 10}, {"#6f7d5c"}, {10, 1, 10});
    const char* colours[6] = {"#c8372d", "#2f6fc8", "#e0b040", "#9a9488", "#5a8a40", "#8a5a3a"};
    int boxes = 0;
    if (!getenv("BENCH_ONLY_GROUND"))
    for (int z = 0; z < 15; ++z)
        for (int x = 0; x < 20; ++x, ++boxes) {
            // Sizes run from 0.6 to 1.4 in steps of 0.2. For x = 3, z = 2 the remainder is 2, so s
            // = 1.0 and the yaw is 133 % 90 = 43 degrees. Raising the box by half its size sets it
            // on the ground.
            float s = 0.6f + float((x * 7 + z * 3) % 5) * 0.2f;
            prop("box", {-24.0f + x * 2.5f, s * 0.5f, -4.0f + z * 3.0f}, {colours[(x + z) % 6]}, {s, s, s}, float((x * 37 + z * 11) % 90));
        }
    // Each person gets three materials and a yaw 30 degrees on from the one before, so the figures
    // face different ways.
    if (!getenv("BENCH_ONLY_GROUND"))
    for (int i = 0; i < 12; ++i) prop("person", {-6.0f + i, 0, 2.0f + (i % 3)}, {"#e06a1a", "#c89070", "#302010"}, Vec3::one(), float(i * 30));
    for (int i = 0; i < 4; ++i) prop("car", {-20.0f + i * 12, 0, 46}, {"#b02828", "#203040", "#151515"}, Vec3::one(), 90);
    for (int i = 0; i < 8; ++i) prop("tree", {-30.0f + i * 8, 0, 55}, {"#5a4028", "#2f6a30"});

    GameObject* co = GameObject::Create("Main Camera");
    co->tag = "MainCamera";
    auto* cam = co->AddComponent<Camera>();
    if (getenv("BENCH_NO_SKY")) cam->clearFlags = CameraClear::SolidColor;

    std::vector<double> ms;
    ms.reserve(size_t(frames));
    const int warm = 30;
    // User plus system time of the whole process, all threads together, so it can exceed the
    // elapsed time.
    auto cpuSeconds = [] {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
    };
    double cpu0 = 0;
    for (int f = 0; f < frames + warm; ++f) {
        // Taken at the first timed frame, so neither the setup nor the 30 warm-up frames count.
        if (f == warm) cpu0 = cpuSeconds();
        // Orbit slowly so every frame differs, as in play.
        float a = float(f) * 0.005f;
        // An ellipse about (0, 6, -14), 12 m to either side and 4 m in depth, with the camera
        // turned to (0, 0, 14). 600 frames cover roughly half of it.
        Vec3 pos{std::sin(a) * 12, 6, -14 + std::cos(a) * 4};
        co->transform().setPosition(pos);
        co->transform().setRotation(Quat::lookRotation(Vec3{0, 0, 14} - pos));
        auto t0 = std::chrono::steady_clock::now();
        Engine::frame(1.0f / 60);
        window.present();
        // Without this wait the clock can stop while GL still has work queued, and the figure is
        // then no longer the cost of a finished frame.
        if (!getenv("BENCH_NO_FINISH")) window.finish();
        auto t1 = std::chrono::steady_clock::now();
        if (f >= warm) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    double cpuPerFrame = (cpuSeconds() - cpu0) * 1000.0 / double(frames);
    std::sort(ms.begin(), ms.end());
    // The min keeps the index inside the list even for p = 1; 600 samples give entry 594 for p99.
    auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))]; };
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const RenderStats& st = renderer.stats();
    std::printf("bench_render: %d boxes + figures + HUD at %dx%d, %d frames; %s\n", boxes, window.width(), window.height(), frames,
                window.glDescription().c_str());
    std::printf("  drawn %d, culled %d, draw calls %d, triangles %d, point lights %d, ui commands %d\n", st.visible, st.culled,
                st.drawCalls, st.triangles, st.pointLights, st.uiCommands);
    std::printf("  frame time p50 %.2f ms, p99 %.2f ms, max %.2f ms (%.0f fps at p50)\n", pct(0.5), pct(0.99), ms.back(), 1000.0 / pct(0.5));
    std::printf("  CPU time %.2f ms per frame over all threads (the load the frame puts on the machine)\n", cpuPerFrame);
    // Linux reports ru_maxrss in kilobytes, hence the division by 1024.
    std::printf("  peak RSS %.1f MB (window and GL context %.1f MB, renderer and glyph atlas %.1f MB, now %.1f MB)\n",
                double(ru.ru_maxrss) / 1024.0, rssWindow, rssRenderer, rssNow());
    // The engine was given the address of a local, so it has to let go before the renderer is
    // destroyed on return.
    Engine::removeSystem(&renderer);
    return 0;
}
