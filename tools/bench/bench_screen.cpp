// The gameplay scene "Scene 6" on screen: 1280x720 under the offscreen driver on llvmpipe,
// a mission in play with its HUD (mission 6 unless BENCH_MISSION=N). Prints frame-time p50/p99
// and the process's peak RSS.
//   taskset -c 0,1 build/release/bin/bench_screen [frames]
// BENCH_PHASES=1: the GL is waited for after each phase, which prints medians of scene, stretch
// and UI (the overlap between them is lost, so the frame time grows a little).
// BENCH_LOG=1: the game's log on stderr. BENCH_SCALE=0.6: the scene's render scale.
// BENCH_SHOT=file.png: the last frame as a picture. BENCH_CROWD=N: N more figures (the scene's
// brawlers' bodies, animated, no fighting) stand in rows ahead of the camera as play starts.
// Heap allocations are counted over the whole process (the GL driver and SDL included);
// BENCH_ALLOC_SITES=1 says where those of a few steady frames come from. BENCH_RESIDENT=1: where
// the resident memory sits at the end (each library, the heap, anonymous mappings);
// BENCH_RESIDENT=live also the live heap blocks of 16 KB or more by caller (keeping that list
// adds a few MB to this run's figures).
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/audio/audio.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "tools/bench/malloc_count.h"
#include "tools/bench/rss.h"

using namespace rt;

using rt::bench::rssNow;

// n bodies copied from the scene's figures (each under an object with its animator), in rows
// across the camera's view from 7 m out (beyond the hero), 14 a row, facing the camera. Returns how many were placed.
static int addCrowd(int n) {
    Camera* cam = Camera::main();
    std::vector<HumanoidRig*> models;
    for (HumanoidRig* r : HumanoidRig::enabledRigs()) {
        const GameObject* up = r->transform().parent();
        Animator* a = up ? up->GetComponent<Animator>() : nullptr;
        if (a && a->controller && up->CompareTag("Enemy")) models.push_back(r);
    }
    if (!cam || models.empty()) return 0;
    const Vec3 eye = cam->transform().position();
    Vec3 fwd = cam->transform().forward(), right = cam->transform().right();
    fwd.y = right.y = 0;
    fwd = fwd.normalized();
    right = right.normalized();
    const float ground = models[0]->transform().position().y;
    const int perRow = 14;
    for (int i = 0; i < n; ++i) {
        const int row = i / perRow, col = i % perRow;
        const float dist = 7.0f + 1.2f * float(row), across = (float(col) / (perRow - 1) - 0.5f) * dist;
        Vec3 at = eye + fwd * dist + right * across;
        at.y = ground;
        HumanoidRig* model = models[size_t(i) % models.size()];
        GameObject* holder = GameObject::Create("Crowd" + std::to_string(i));
        holder->transform().setPosition(at);
        const Vec3 look = eye - at;
        holder->transform().setEulerAngles({0, std::atan2(look.x, look.z) * 57.29578f, 0});
        holder->AddComponent<Animator>()->controller = model->transform().parent()->GetComponent<Animator>()->controller;
        GameObject* body = GameObject::Instantiate(model->gameObject(), holder);
        body->transform().setLocalPosition({});
        body->transform().setLocalRotation(Quat::identity());
    }
    return n;
}

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(50, std::atoi(argv[1])) : 600;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const bool live = getenv("BENCH_RESIDENT") && std::string(getenv("BENCH_RESIDENT")) == "live";
    if (live) bench::trackLive();
    cpu_set_t set;  // llvmpipe: one raster thread per CPU this process may use
    if (!getenv("LP_NUM_THREADS") && sched_getaffinity(0, sizeof set, &set) == 0)
        setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&set)).c_str(), 1);
    Log::setStderr(getenv("BENCH_LOG") != nullptr);
    Prefs::useMemory();
    app::registerAllTypes();
    app::installSystems();
    app::connectServices();  // as the game runs: rigs get their body meshes, hits play on animators
    std::string content = std::string(RT_SOURCE_DIR) + "/content";
    Engine::setContentDir(content);
    // Errors go to stderr (a scene that does not load says why); the rest of the log stays quiet.
    auto failed = [](const char* what) {
        for (const Log::Line& l : Log::since(0))
            if (l.level == LogLevel::Error) std::fprintf(stderr, "  %s\n", l.text.c_str());
        std::fprintf(stderr, "bench_screen: %s\n", what);
        return 1;
    };
    if (!SceneManager::loadBuildList(content)) return failed("no build list");

    const double rssStart = rssNow();
    Window window;
    std::string err;
    WindowOptions o;
    o.hidden = true;
    GlRenderer::prepareAtlas(content, "en");  // as the game makes it while its window opens
    if (!window.open(o, err)) { std::fprintf(stderr, "bench_screen: %s\n", err.c_str()); return 1; }
    const double rssWindow = rssNow();
    // A sound device as the windowed game opens one (SDL's silent driver where there is none):
    // the music it plays is made, and counted, as in the game.
    SdlAudioBackend audio;
    if (audio.open()) Audio::setBackend(&audio);
    GlRenderer renderer(window);
    if (!renderer.init(err)) { std::fprintf(stderr, "bench_screen: %s\n", err.c_str()); return 1; }
    renderer.setUiSource([](UiDrawList& l, int w, int h) { Canvas::buildDrawList(l, w, h); });
    Engine::addSystem(&renderer);
    const bool phases = getenv("BENCH_PHASES") != nullptr;
    renderer.setPhaseTiming(phases);
    if (const char* sc = getenv("BENCH_SCALE")) renderer.setRenderScale(float(std::atof(sc)));
    Canvas::setScreenSize(window.width(), window.height());
    Camera::setScreenSize(window.width(), window.height());

    const double rssRenderer = rssNow();
    // Mission 6 by default: play starts at once (missions 1-5 and 7 open with a cut-scene) and
    // nine brawlers close in on the hero. BENCH_MISSION=N measures mission N instead.
    const int mission = std::clamp(getenv("BENCH_MISSION") ? std::atoi(getenv("BENCH_MISSION")) : 6, 1, 7);
    if (const StaticInfo* level = Registry::findStatic("GlobalScripts.CurrLevelIndex")) level->set(mission - 1, nullptr);
    if (!SceneManager::loadNow("Scene 6")) return failed("Scene 6 does not load");

    std::vector<double> ms;
    std::vector<float> sceneMs, submitMs, upMs, uiMs, restMs;
    int uiPainted = 0;  // frames whose UI was painted (not the kept layer)
    for (auto* v : {&sceneMs, &submitMs, &upMs, &uiMs, &restMs}) v->reserve(size_t(frames));
    ms.reserve(size_t(frames));
    auto frame = [&] {
        auto t0 = std::chrono::steady_clock::now();
        window.pollEvents({});
        Engine::frame(1.0f / 60);
        window.present();
        window.finish();  // the frame is on screen before the clock stops
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    const double rssScene = rssNow();
    // Play starts as a player starts it: the opening shot skipped (Space held while its skip
    // prompt shows, let go when it ends: START waits for it), then the start button tapped once
    // the intro shows it (it then hides), within 30 s; the HUD measured is the one of play.
    bool started = false, skipping = false;
    for (int i = 0; i < 1800 && !started; ++i) {
        frame();
        GameObject* prompt = GameObject::FindAny("UiCanvas/UIPanel/CutSceneSkip/SkipPrompt");
        const bool shot = prompt && prompt->activeInHierarchy();
        if (shot != skipping) Input::injectKey("Space", skipping = shot);
        GameObject* play = GameObject::FindAny("UiCanvas/PlayButton");
        if (Button* b = play && play->activeInHierarchy() ? play->GetComponent<Button>() : nullptr) started = b->tap();
    }
    if (!started) return failed("the start button never showed");
    const int crowd = getenv("BENCH_CROWD") ? addCrowd(std::max(0, std::atoi(getenv("BENCH_CROWD")))) : 0;
    for (int i = 0; i < 60; ++i) frame();
    const bool sites = getenv("BENCH_ALLOC_SITES") != nullptr;
    const bool spikes = sites && std::string(getenv("BENCH_ALLOC_SITES")) == "spikes";  // each frame of over 5000
    const int sampleFrames = 10;
    if (sites) {
        bench::sampleMallocs(20000);
        for (int i = 0; i < sampleFrames; ++i) frame();
        bench::printMallocSites(stdout, sampleFrames, 40);
    }
    const long allocs0 = bench::mallocCount();
    rusage ru0{};
    getrusage(RUSAGE_SELF, &ru0);
    std::vector<long> allocsPer;
    allocsPer.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const long a0 = bench::mallocCount();
        if (spikes) bench::sampleMallocs(20000);
        ms.push_back(frame());
        allocsPer.push_back(bench::mallocCount() - a0);
        if (spikes && allocsPer.back() > 5000) {
            std::printf("frame %d: %ld allocations\n", i, allocsPer.back());
            bench::printMallocSites(stdout, 1, 15);
        }
        const RenderStats& s = renderer.stats();
        uiPainted += s.uiPainted;
        sceneMs.push_back(s.sceneMs);
        submitMs.push_back(s.sceneSubmitMs);
        upMs.push_back(s.upscaleMs);
        uiMs.push_back(s.uiMs);
        restMs.push_back(float(ms.back()) - s.sceneMs - s.upscaleMs - s.uiMs);
    }
    const long allocs = bench::mallocCount() - allocs0;
    if (const char* shot = getenv("BENCH_SHOT")) {
        renderer.redraw();
        if (!window.screenshot(shot, err)) std::fprintf(stderr, "bench_screen: %s\n", err.c_str());
    }
    std::sort(ms.begin(), ms.end());
    auto median = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const RenderStats& st = renderer.stats();
    std::printf("bench_screen: Scene 6, mission %d, %d more figures, %dx%d, %d frames, %d raster threads, frames finished %s\n", mission,
                crowd, window.width(), window.height(), frames, std::atoi(getenv("LP_NUM_THREADS") ? getenv("LP_NUM_THREADS") : "0"),
                window.softwarePresent() ? "on the CPU" : "by the GL");
    std::printf("  drawn %d, culled %d, draw calls %d, triangles %d, ui commands %d (painted in %d of %d frames)\n", st.visible,
                st.culled, st.drawCalls, st.triangles, st.uiCommands, uiPainted, frames);
    auto cpu = [](const rusage& r) {
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-3;
    };
    std::printf("  frame time p50 %.2f ms, p99 %.2f ms; CPU %.2f ms per frame over all threads\n", ms[ms.size() / 2],
                ms[size_t(double(ms.size()) * 0.99)], (cpu(ru) - cpu(ru0)) / frames);
    std::sort(allocsPer.begin(), allocsPer.end());
    std::printf("  heap allocations per frame (the whole process): mean %.1f, median %ld, max %ld\n", double(allocs) / frames,
                allocsPer[allocsPer.size() / 2], allocsPer.back());
    if (phases)
        std::printf("  phases (medians): scene %.2f ms (submitted in %.2f ms), stretch %.2f ms, ui %.2f ms, the rest (game, present) %.2f ms;"
                    " fragments scene %dk (%.2f per pixel), ui %dk\n",
                    median(sceneMs), median(submitMs), median(upMs), median(uiMs), median(restMs), st.sceneFragments / 1000,
                    double(st.sceneFragments) / (double(window.width()) * window.height() * renderer.renderScale() * renderer.renderScale()),
                    st.uiFragments / 1000);
    std::printf("  the UI layer keeps %.2f MB on the CPU\n", double(renderer.uiLayerBytes()) / (1024.0 * 1024.0));
    std::printf("  peak RSS %.1f MB (types and content %.1f, window and GL context +%.1f, renderer and glyph atlas +%.1f,"
                " scene loaded +%.1f, playing +%.1f)\n",
                double(ru.ru_maxrss) / 1024.0, rssStart, rssWindow - rssStart, rssRenderer - rssWindow, rssScene - rssRenderer,
                rssNow() - rssScene);
    if (getenv("BENCH_RESIDENT")) bench::printResident(stdout, 24);
    if (live) bench::printLive(stdout, 30);
    Engine::removeSystem(&renderer);
    Engine::reset();
    audio.close();
    return 0;
}
