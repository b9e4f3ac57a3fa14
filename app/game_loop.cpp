// Headless and windowed main loops.
#include "app/game_loop.h"

#include <chrono>
#include <thread>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#ifdef RT_HAVE_INPUT
#include "platform/input/input.h"
#endif
#ifdef RT_HAVE_UI
#include "platform/ui/Button.h"
#endif

namespace rt::app {

struct GameLoop::Windowed {};

GameLoop::GameLoop(const Options& opt, bool windowed) : opt_(opt), windowed_(windowed) {}
GameLoop::~GameLoop() = default;

bool GameLoop::start() {
    if (windowed_) {
        Log::warning("this build has no window: running headless");
        windowed_ = false;
    }
    if (!windowed_ && !opt_.driver)
        Log::info("running headless (no display); drive it with: riot-titan --driver (JSON lines on stdin, see README)");
    // The driver starts with nothing loaded unless asked: its first command says where to go.
    if (opt_.driver && opt_.scene.empty()) return true;
    std::string first = opt_.scene.empty() ? "0" : opt_.scene;
    if (!SceneManager::loadNow(first)) {
        Log::error("cannot start: scene '" + first + "' did not load");
        return false;
    }
    return true;
}

void GameLoop::frame(float dt) { Engine::frame(dt); }

int GameLoop::run() {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!Engine::quitRequested()) {
        frame(opt_.frameTime);
        if (opt_.seconds > 0 && Time::time() >= opt_.seconds) break;
        // Headless play keeps real time so the log reads like a game being played.
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(opt_.frameTime));
        std::this_thread::sleep_until(next);
    }
    return 0;
}

DriverHooks GameLoop::driverHooks() {
    DriverHooks h;
    h.frame = [this](float dt) { frame(dt); };
    h.quit = [this] { shutdown(); };
#ifdef RT_HAVE_UI
    h.tap = [](const std::string& path) -> std::string {
        GameObject* o = GameObject::FindAny(path);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) return "no button on '" + path + "'";
        std::string why = b->tapError();
        if (!why.empty()) return why;
        b->tap();
        return {};
    };
#endif
    return h;
}

void GameLoop::shutdown() {
    if (quitDone_) return;
    quitDone_ = true;
    Engine::quit();
}

}  // namespace rt::app
