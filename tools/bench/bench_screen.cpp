// The gameplay scene "Scene 6" on screen: 1280x720 under the offscreen driver on llvmpipe,
// mission 1 in play with its HUD. Prints frame-time p50/p99 and the process's peak RSS.
//   taskset -c 0,1 build/release/bin/bench_screen [frames]
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"
#include "platform/ui/Canvas.h"

using namespace rt;

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(50, std::atoi(argv[1])) : 600;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cpu_set_t set;  // llvmpipe: one raster thread per CPU this process may use
    if (!getenv("LP_NUM_THREADS") && sched_getaffinity(0, sizeof set, &set) == 0)
        setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&set)).c_str(), 1);
    Log::setStderr(false);
    Prefs::useMemory();
    app::registerAllTypes();
    app::installSystems();
    std::string content = std::string(RT_SOURCE_DIR) + "/content";
    Engine::setContentDir(content);
    if (!SceneManager::loadBuildList(content)) return 1;

    Window window;
    std::string err;
    WindowOptions o;
    o.hidden = true;
    if (!window.open(o, err)) { std::fprintf(stderr, "bench_screen: %s\n", err.c_str()); return 1; }
    GlRenderer renderer(window);
    if (!renderer.init(err)) { std::fprintf(stderr, "bench_screen: %s\n", err.c_str()); return 1; }
    renderer.setUiSource([](UiDrawList& l, int w, int h) { Canvas::buildDrawList(l, w, h); });
    Engine::addSystem(&renderer);
    Canvas::setScreenSize(window.width(), window.height());
    Camera::setScreenSize(window.width(), window.height());

    if (const StaticInfo* level = Registry::findStatic("GlobalScripts.CurrLevelIndex")) level->set(0, nullptr);
    if (!SceneManager::loadNow("Scene 6")) return 1;
    if (GameObject* m = GameObject::Find("GameManager"))
        if (const TypeInfo* t = Registry::find("GameManager"))
            if (Component* c = m->GetComponent(*t)) callHandler(*c, "StartGame", nullptr, nullptr);

    std::vector<double> ms;
    auto frame = [&] {
        auto t0 = std::chrono::steady_clock::now();
        window.pollEvents({});
        Engine::frame(1.0f / 60);
        window.present();
        window.finish();  // the frame is on screen before the clock stops
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    for (int i = 0; i < 60; ++i) frame();
    for (int i = 0; i < frames; ++i) ms.push_back(frame());
    std::sort(ms.begin(), ms.end());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const RenderStats& st = renderer.stats();
    std::printf("bench_screen: Scene 6, mission 1, %dx%d, %d frames, %d raster threads\n", window.width(), window.height(), frames,
                std::atoi(getenv("LP_NUM_THREADS") ? getenv("LP_NUM_THREADS") : "0"));
    std::printf("  drawn %d, culled %d, draw calls %d, triangles %d, ui commands %d\n", st.visible, st.culled, st.drawCalls,
                st.triangles, st.uiCommands);
    std::printf("  frame time p50 %.2f ms, p99 %.2f ms\n", ms[ms.size() / 2], ms[size_t(double(ms.size()) * 0.99)]);
    std::printf("  peak RSS %.1f MB\n", double(ru.ru_maxrss) / 1024.0);
    Engine::removeSystem(&renderer);
    Engine::reset();
    return 0;
}
