// Headless and windowed main loops.
#include "app/game_loop.h"

#include "app/autopilot.h"
#include "app/register_all.h"
#include "app/settings_apply.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/files/files.h"
#include "platform/host/host.h"
#include "platform/media/image_codec.h"
#include "platform/prefs/prefs.h"
#include "platform/core/texture.h"

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/key.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/audio/audio.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/render/camera.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Text.h"
#include <SDL.h>

#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/window.h"

namespace rt::app {

namespace {
volatile std::sig_atomic_t g_stop = 0;
pthread_t g_mainThread;
int g_devNull = -1;
// The driver must stop reading stdin: its input becomes /dev/null (the next read sees the end),
// and a read already blocked is cut short, on the main thread, which the kernel may not have
// picked to run this handler.
void onStop(int sig) {
    g_stop = sig;
    if (g_devNull >= 0) dup2(g_devNull, 0);
    if (!pthread_equal(pthread_self(), g_mainThread)) pthread_kill(g_mainThread, sig);
}
}  // namespace

void GameLoop::catchStopSignals() {
    g_mainThread = pthread_self();
    g_devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns, so the driver sees the end of its input
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int GameLoop::stopSignal() { return g_stop; }

namespace {

// An SDL mouse or touch event as a pointer on the canvas: the mouse (its left button) is
// pointer 0, fingers are 1 to 10, whose positions SDL gives as fractions of the window.
void pointerToCanvas(const SDL_Event& e, int width, int height) {
    switch (e.type) {
        case SDL_MOUSEMOTION: Canvas::pointerMove(0, float(e.motion.x), float(e.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN: if (e.button.button == SDL_BUTTON_LEFT) Canvas::pointerDown(0, float(e.button.x), float(e.button.y)); break;
        case SDL_MOUSEBUTTONUP: if (e.button.button == SDL_BUTTON_LEFT) Canvas::pointerUp(0, float(e.button.x), float(e.button.y)); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = 1 + int(e.tfinger.fingerId % 10);
            const float x = e.tfinger.x * float(width), y = e.tfinger.y * float(height);
            if (e.type == SDL_FINGERDOWN) Canvas::pointerDown(id, x, y);
            else if (e.type == SDL_FINGERMOTION) Canvas::pointerMove(id, x, y);
            else Canvas::pointerUp(id, x, y);
            break;
        }
        default: break;
    }
}

}  // namespace

struct GameLoop::Windowed {
    Window window;
    std::unique_ptr<GlRenderer> renderer;
    SdlAudioBackend audio;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    bool paused = false;  // by focus loss

    bool open(const Options& o, std::string& err) {
        WindowOptions wo;
        const GameSettings& set = GameSettings::current();
        // The size last played at, unless the command line names one.
        const bool sized = o.width != Options{}.width || o.height != Options{}.height;
        wo.width = sized ? o.width : set.windowWidth;
        wo.height = sized ? o.height : set.windowHeight;
        wo.fullscreen = o.fullscreen || (!o.driver && set.fullscreen);
        wo.display = set.display;
        wo.msaaSamples = set.msaa > 0 ? set.msaa : 0;  // chosen at creation: a change holds from the next start
        // The icon the desktop entry shows, from the content folder; a window without one still opens.
        std::string iconErr;
        Texture icon;
        auto bytes = Files::readFile(Engine::contentDir() + "/icons/riot-titan-64.png", 1 << 20);
        if (bytes && decodeImage(*bytes, icon, iconErr) && icon.width == icon.height) {
            wo.iconRgba = std::move(icon.rgba);
            wo.iconSize = icon.width;
        } else {
            Log::warning("window icon: " + (bytes ? iconErr : std::string("no icons/riot-titan-64.png in the content folder")));
        }
        // The glyph atlas is made on a worker while the window and its GL context open, for the
        // language shown (as Strings::setLanguage takes it); another's characters come when shown.
        GlRenderer::prepareAtlas(Engine::contentDir(), set.language == "zh" ? "zh" : "en");
        if (!window.open(wo, err)) return false;
        renderer = std::make_unique<GlRenderer>(window);
        if (!renderer->init(err)) return false;
        renderer->setUiSource([](UiDrawList& l, int w, int h) { Canvas::buildDrawList(l, w, h); });
        Engine::addSystem(renderer.get());
        Text::measure = [this](std::string_view t, float px, float wrap) { return renderer->measureText(t, px, wrap); };
        if (audio.open()) Audio::setBackend(&audio);
        initSdlInput();
        Log::info("window: " + std::to_string(window.width()) + "x" + std::to_string(window.height()) + ", " + window.glDescription());
        return true;
    }

    // One SDL event: the inspector first, then the on-screen UI and the input service.
    void route(const SDL_Event& e) {
        if (renderer && renderer->handleEvent(e)) return;
        pointerToCanvas(e, window.width(), window.height());
        handleSdlInputEvent(e);
    }
};

GameLoop::GameLoop(const Options& opt, bool windowed) : opt_(opt), windowed_(windowed) {}
GameLoop::~GameLoop() = default;  // here, where Autopilot is complete

bool GameLoop::start() {
    installSystems();
    if (opt_.autopilot) {
        const Autopilot::Skill skill = opt_.skill == "novice" ? Autopilot::Skill::Novice
                                       : opt_.skill == "idle" ? Autopilot::Skill::Idle
                                                              : Autopilot::Skill::Expert;
        autopilot_ = std::make_unique<Autopilot>(opt_.driver ? nullptr : stdout, skill);
    }
    // The driver plays on the default bindings and settings, written nowhere, unless asked to
    // keep the player's (tests of what survives a restart).
    if (!opt_.driver || opt_.playerSettings) {
        Input::loadUserSettings();
        loadPlayerSettings();
    }
    if (!opt_.language.empty()) GameSettings::current().language = opt_.language;
    connectServices();
    // The desktop stands in for the phone's host activity: it answers the channel query,
    // so the main menu shows its more-games button.
    Host::setAnswerQudao("MainMenu");
    if (windowed_) {
        win_ = std::make_unique<Windowed>();
        std::string err;
        if (!win_->open(opt_, err)) {
            Log::warning("no window (" + err + "): running headless");
            win_.reset();
            windowed_ = false;
        }
        if (win_)
            win_->renderer->setUiSource([this](UiDrawList& l, int w, int h) {
                Canvas::buildDrawList(l, w, h);
                drawSaveNotice(l, w, h);
            });
    }
    GameSettings::apply = [this](const GameSettings& s) {
        applySettings(s, win_ ? &win_->window : nullptr, win_ ? win_->renderer.get() : nullptr);
    };
    GameSettings::apply(GameSettings::current());
    // A player's window opens pages in the desktop's browser; a driven run only logs them.
    if (win_ && !opt_.driver) Host::setOpener(&Window::openInBrowser);
    if (!windowed_ && !opt_.driver)
        Log::info("running headless; drive it with: riot-titan --driver (JSON lines on stdin, see README)");
    if (opt_.mission >= 0) {
        // As mission selection would leave it: the mission chosen, its button unlocked.
        if (const StaticInfo* level = Registry::findStatic("GlobalScripts.CurrLevelIndex")) level->set(opt_.mission, nullptr);
        if (opt_.scene.empty()) opt_.scene = "Scene 6";
    }
    // The driver starts with nothing loaded unless asked: its first command says where to go.
    if (opt_.driver && opt_.scene.empty()) return true;
    std::string first = opt_.scene.empty() ? "0" : opt_.scene;
    if (!SceneManager::loadNow(first)) {
        Log::error("cannot start: scene '" + first + "' did not load");
        return false;
    }
    return true;
}

// Once a run, when the store turns out not to keep progress (read-only, missing, a refused
// write): one log line, and a banner across the top of the window for kSaveNoticeSeconds.
void GameLoop::checkSaveNotice() {
    if (saveNoticeTold_ || Prefs::cannotSave().empty()) return;
    saveNoticeTold_ = true;
    saveNoticeUntil_ = Time::unscaledTime() + kSaveNoticeSeconds;
    Log::warning("progress cannot be saved this run: " + Prefs::cannotSave());
}

void GameLoop::drawSaveNotice(UiDrawList& l, int w, int h) const {
    if (!saveNoticeTold_ || Time::unscaledTime() >= saveNoticeUntil_) return;
    const float scale = float(std::min(w, h)) / 720.0f;
    UiDrawCmd& band = l.add();
    band.rect = {0, 0, float(w), 48 * scale};
    band.color = {0.55f, 0.05f, 0.05f, 0.9f};
    UiDrawCmd& text = l.add();
    text.kind = UiDrawCmd::Kind::Text;
    text.rect = band.rect;
    text.text = Strings::get("notice.cannotSave");
    text.fontSize = 22 * scale;
    text.align = TextAlign::Center;
    text.color = {1, 1, 1, 1};
    text.wrap = true;
}

void GameLoop::frame(float dt) {
    checkSaveNotice();
    if (autopilot_) autopilot_->beforeFrame();
    // A press that began in the last scene must not land on a button of the next.
    static const void* lastScene = nullptr;
    if (SceneManager::GetActiveScene() != lastScene) {
        Canvas::cancelPointers();
        lastScene = SceneManager::GetActiveScene();
    }
    if (win_) {
        win_->window.pollEvents([this](const SDL_Event& e) { win_->route(e); });
        if (win_->window.quitRequested()) Engine::requestQuit();
        bool focused = true;
        if (!opt_.driver && win_->window.focusChanged(focused)) {
            // Losing focus pauses the game as a phone app does when it goes to the background.
            win_->paused = !focused;
            Engine::pause(!focused);
            Audio::setPaused(!focused);
            if (!focused) Canvas::cancelPointers();
        }
        Canvas::setScreenSize(win_->window.width(), win_->window.height());
        Camera::setScreenSize(win_->window.width(), win_->window.height());
        Engine::frame(dt);
        win_->window.present();
        releasePressedKeys();
        return;
    }
    Engine::frame(dt);
    releasePressedKeys();
}

// A driver "press" holds the key for exactly one frame.
void GameLoop::releasePressedKeys() {
    for (auto& k : pressed_) Input::injectKey(k, false);
    pressed_.clear();
}

int GameLoop::run() {
    if (win_) {
        // Real frame times, capped so a stall does not become one huge step; no more frames than
        // the display shows (the rest of a frame's time is slept: a software GL finishing frames
        // itself has no swap to wait on, and a GPU without vsync would run as fast as it can).
        using clock = std::chrono::steady_clock;
        while (!Engine::quitRequested() && !g_stop) {
            auto now = clock::now();
            float dt = std::min(0.1f, std::chrono::duration<float>(now - win_->last).count());
            win_->last = now;
            frame(dt);
            if (win_->paused) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            else std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / std::max(30, win_->window.refreshRate())));
        }
        return 0;
    }
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!Engine::quitRequested() && !g_stop) {
        frame(opt_.frameTime);
        if (opt_.seconds > 0 && Time::unscaledTime() >= opt_.seconds) break;
        if (autopilot_) {
            // Headless with the autopilot: as fast as the machine goes, done when the mission is.
            if (autopilot_->finished()) {
                std::printf("autopilot: %s after %.1f s of play, hero health %d/%d, %d defeated\n", autopilot_->result().c_str(),
                            autopilot_->resultTime(), autopilot_->heroHealth(), autopilot_->heroMaxHealth(), autopilot_->defeated());
                std::fflush(stdout);
                break;
            }
            continue;
        }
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
    h.key = [this](const std::string& key, const std::string& action) -> std::string {
        if (!keyFromName(key)) return "unknown key '" + key + "'";
        if (action == "press") pressed_.push_back(key);
        Input::injectKey(key, action != "up");
        return {};
    };
    h.axis = [](const std::string& name, float value) -> std::string {
        if (!Input::injectAxis(name, value)) return "unknown axis '" + name + "'";
        return {};
    };
    // Headless clicks go straight to the canvas; windowed ones travel as SDL events, as a
    // player's would, and land at the next frame's event poll.
    h.rect = [](const std::string& path, float out[4]) -> std::string {
        GameObject* o = GameObject::FindAny(path);
        UiRect r;
        if (!o || !Canvas::rectOf(*o, r)) return "'" + path + "' is not on a canvas";
        out[0] = r.x;
        out[1] = r.y;
        out[2] = r.w;
        out[3] = r.h;
        return {};
    };
    h.click = [](float x, float y, int button) -> std::string {
        if (button != 1) return "only the left button clicks the user interface";
        Canvas::pointerMove(0, x, y);
        Canvas::pointerDown(0, x, y);
        Canvas::pointerUp(0, x, y);
        return {};
    };
    if (win_) {
        h.click = [this](float x, float y, int button) -> std::string {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(win_->window.sdlWindow());
            e.motion.x = int(x);
            e.motion.y = int(y);
            SDL_PushEvent(&e);
            for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
                SDL_Event b{};
                b.type = type;
                b.button.windowID = e.motion.windowID;
                b.button.button = Uint8(button);
                b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                b.button.clicks = 1;
                b.button.x = int(x);
                b.button.y = int(y);
                SDL_PushEvent(&b);
            }
            return {};
        };
        h.resize = [this](int w, int hgt) -> std::string {
            if (w < 320 || hgt < 240 || w > 8192 || hgt > 8192) return "size out of range";
            win_->window.setSize(w, hgt);
            frame(opt_.frameTime);  // the new size takes effect, laid out and drawn
            return {};
        };
        h.screenshot = [this](const std::string& path) -> std::string {
            std::string err;
            win_->renderer->redraw();  // the frame as it stands now
            if (!win_->window.screenshot(path, err)) return err.empty() ? "screenshot failed" : err;
            return {};
        };
    }
    h.tap = [](const std::string& path) -> std::string {
        GameObject* o = GameObject::FindAny(path);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) return "no button on '" + path + "'";
        std::string why = b->tapError();
        if (!why.empty()) return why;
        b->tap();
        return {};
    };
    return h;
}

void GameLoop::shutdown() {
    if (quitDone_) return;
    quitDone_ = true;
    Engine::quit();
    if (win_) {
        // The window comes back as it was left: full screen or at its size.
        GameSettings& set = GameSettings::current();
        set.fullscreen = win_->window.fullscreen();
        if (!set.fullscreen) {
            set.windowWidth = win_->window.width();
            set.windowHeight = win_->window.height();
        }
        if (!GameSettings::savePath.empty()) set.save(GameSettings::savePath);
    }
    GameSettings::apply = nullptr;
    Host::setOpener(nullptr);
    if (win_) {
        shutdownSdlInput();
        Engine::removeSystem(win_->renderer.get());
        Audio::setBackend(nullptr);
        win_->audio.close();
    }
    Engine::reset();  // every object's destruction steps run before the devices go
}

}  // namespace rt::app
