// The game window: SDL2 with an OpenGL 3.3 core context, fullscreen toggling (F11, Alt+Enter),
// event polling, presenting (from the GL's back buffer, or on a software GL from the window's
// own pixels the renderer writes), and screenshots of what is presented. Used by the windowed app and
// windowed tests; game code never sees it.
//
//   rt::Window w;
//   std::string err;
//   if (!w.open({.width = 1280, .height = 720}, err)) { log err; run headless }
//   while (!w.quitRequested()) {
//       w.pollEvents([&](const SDL_Event& e) { if (!renderer.handleEvent(e)) input.handle(e); });
//       rt::Engine::frame(dt);   // the GlRenderer system draws into the back buffer
//       w.present();             // screenshots asked for with requestScreenshot are taken here
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/texture.h"

struct SDL_Window;
union SDL_Event;

namespace rt {

struct WindowOptions {
    int width = 1280;         // pixels
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    int display = 0;          // the monitor it opens on (0 the first; one past the last: the first)
    bool resizable = true;
    bool vsync = false;       // off keeps frame timing honest on llvmpipe; on caps to the display
    bool hidden = false;      // tests and benches: no window shown (offscreen driver has none anyway)
    int msaaSamples = 0;      // 0, 2 or 4: multisampled back buffer
    // On a software GL (llvmpipe) under X11 or the offscreen driver, frames are finished on the
    // CPU into the window's own pixels (see pixels()); false keeps every frame in the GL.
    bool softwarePresent = true;
    std::string title = "Riot Titan";
    // The window's icon: iconSize x iconSize RGBA pixels (none when empty).
    std::vector<uint8_t> iconRgba;
    int iconSize = 0;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL video, creates the window and its GL context and loads GL. False with err set
    // (no display, no GL 3.3): the caller falls back to headless.
    bool open(const WindowOptions& options, std::string& err);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // Takes every pending event. Quit, resize, focus and the fullscreen keys (F11, Alt+Enter)
    // are handled here first; then each event goes to onEvent (may be empty).
    void pollEvents(const std::function<void(const SDL_Event&)>& onEvent);
    // Handles one event as pollEvents does (events injected by tests and the driver).
    void handleEvent(const SDL_Event& e);

    bool quitRequested() const { return quit_; }
    void clearQuitRequest() { quit_ = false; }
    bool focused() const { return focused_; }
    // True once after the window lost (false) or gained (true) focus: the app pauses on loss.
    bool focusChanged(bool& nowFocused);

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    // Resizes the window (and the drawable) to width x height pixels.
    void setSize(int width, int height);
    // The refresh rate of the display the window is on, frames per second; 60 when unknown.
    int refreshRate() const;
    // The monitors SDL knows (at least one name; "Display 1" where SDL gives none), the one the
    // window is on, and moving it there (centred; full screen stays full screen). A monitor past
    // the last is refused with a log line.
    static std::vector<std::string> displays();
    // Hands a page to the desktop's browser (SDL_OpenURL); false, logged, when it cannot.
    static bool openInBrowser(const std::string& url);
    int display() const;
    bool moveToDisplay(int index);
    int width() const { return width_; }    // drawable pixels
    int height() const { return height_; }

    // Shows the back buffer. Screenshots requested since the last present are written first.
    void present();
    // Waits until the GPU has finished every command so far (benches time whole frames).
    void finish();

    // Reads the back buffer as it is now (after rendering, before present) into RGBA8 rows top
    // to bottom. False when no frame can be read.
    bool readPixels(Texture& out);
    // Writes the back buffer as it is now to a PNG file.
    bool screenshot(const std::string& path, std::string& err);
    // Writes the next presented frame to a PNG file; done(ok, err) is called from present().
    void requestScreenshot(const std::string& path, std::function<void(bool, const std::string&)> done = {});

    // Frames finished on the CPU: the window's pixels, 4 bytes each, rows top to bottom.
    struct Pixels {
        uint8_t* data = nullptr;
        int width = 0, height = 0, pitch = 0;  // pitch in bytes
        bool bgr = true;  // bytes blue, green, red, unused (else red, green, blue, unused)
    };
    // Whether frames are finished on the CPU and shown from the window's pixels (a software GL
    // rasterizer, where a full-screen draw costs far more than writing the pixels).
    bool softwarePresent() const { return softPresent_; }
    bool pixelsBgr() const { return pixelsBgr_; }  // the channel order of the window's pixels
    // The pixels to write this frame into, the window's size; done with unlockPixels(). False
    // when they cannot be had: frames then go through the GL from now on (one log line).
    bool lockPixels(Pixels& out);
    void unlockPixels();

    // The framebuffer frames are drawn into: 0 (the back buffer) on a real display; under SDL's
    // offscreen driver, whose surface keeps its first size, our own one that follows setSize.
    unsigned framebuffer() const { return fbo_; }
    // Whether our own framebuffer carries a depth buffer (it does until told otherwise): not
    // while the scene is drawn into a framebuffer of its own and only stretched into this one.
    void setDepth(bool on);

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    // "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)"
    const std::string& glDescription() const { return glInfo_; }

private:
    void refreshSize();
    void stopSoftwarePresent(const std::string& why);
    bool resizeTarget();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quit_ = false;
    bool focused_ = true;
    bool focusEvent_ = false;
    bool fullscreen_ = false;
    int width_ = 0, height_ = 0;
    bool ownTarget_ = false;
    bool offscreen_ = false;
    bool softPresent_ = false;
    bool pixelsFrame_ = false;
    bool pixelsBgr_ = true;  // the last frame was written into the window's pixels
    bool depth_ = true;
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int targetW_ = 0, targetH_ = 0;
    void* fences_[2] = {};  // the last two presented frames, newest first
    std::string glInfo_;
    struct Pending {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Pending> pending_;
    Texture readBuffer_;
};

}  // namespace rt
