// SDL2 window and GL context, events, fullscreen and back-buffer screenshots.
#include "platform/render/gl/window.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/media/image_codec.h"
#include "platform/render/gl/frame_compose.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_util.h"

namespace rt {

namespace {

// The window pixel formats frames finished on the CPU write: 4 bytes, blue first (bgr) or red first.
bool writable(Uint32 format, bool& bgr) {
    // Both formats in this pair keep blue in the lowest byte of a packed pixel, so on a
    // little-endian machine memory reads blue, green, red, unused. bgr is also false for a format
    // that cannot be written at all, so it means something only when the function returns true.
    // Format 0, which open() passes when there is no surface, is refused here.
    bgr = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    return bgr || format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888;
}

}  // namespace

Window::~Window() { close(); }

// Goes from SDL video to window, context, GL functions and then the choice of where frames end up,
// since each step needs the one before. Once the window exists, a later failure calls close(), so
// a false return leaves no half-open window behind. A second call on an open window returns true
// and ignores the new options.
bool Window::open(const WindowOptions& o, std::string& err) {
    if (window_) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        err = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before SDL_CreateWindow; setting them later would not change this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Under the offscreen driver frames go to our own framebuffer: its surface needs no depth.
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, videoDriver && std::strcmp(videoDriver, "offscreen") == 0 ? 0 : 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, o.msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, o.msaaSamples > 0 ? o.msaaSamples : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int display = o.display;
    // A negative index or one past the last falls back to display 0. Log lines count from one:
    // with two monitors, a request for index 2 is reported as display 3. Index 0 falls back
    // silently, as it is already the first.
    if (display < 0 || display >= SDL_GetNumVideoDisplays()) {
        if (display != 0) Log::info("window: display " + std::to_string(display + 1) + " is not connected; opening on the first");
        display = 0;
    }
    // The macro packs the display index into a special coordinate that means "centred on that
    // display", so the same value serves for x and y.
    const int at = int(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    window_ = SDL_CreateWindow(o.title.c_str(), at, at, o.width, o.height, flags);
    if (!window_) {
        err = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    // The pixel count has to match the stated size exactly, for example 32 x 32 x 4 = 4096 bytes;
    // otherwise SDL would read past the end of the vector. A mismatch leaves the window without
    // this icon and is not an error.
    if (o.iconSize > 0 && o.iconRgba.size() == size_t(o.iconSize) * size_t(o.iconSize) * 4) {
        std::vector<uint8_t> px = o.iconRgba;  // SDL may keep a pointer until the surface goes
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), o.iconSize, o.iconSize, 32, o.iconSize * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        err = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return false;
    }
    // Loading the GL functions and the string queries below need a current context.
    SDL_GL_MakeCurrent(window_, context_);
    const char* missing = "";
    if (!gl::load(missing)) {
        err = std::string("OpenGL function missing: ") + missing;
        close();
        return false;
    }
    glu::beginContext();
    // Harmless where the driver refuses (Xvfb): frames are then simply not capped.
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    fullscreen_ = o.fullscreen;
    auto str = [](GLenum e) {
        const GLubyte* s = gl::GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    glInfo_ = str(GL_VERSION) + ", " + str(GL_RENDERER);
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
    softPresent_ = pixelsFrame_ = false;
    const std::string rasterizer = str(GL_RENDERER);
    // Frames are finished on the CPU only when the option asks for it, FrameCompose reports itself
    // fast, the driver is offscreen or x11, and the renderer string names a software rasterizer.
    // On any other renderer the GL path stays.
    if (o.softwarePresent && FrameCompose::fast() && (offscreen_ || (driver && std::strcmp(driver, "x11") == 0)) &&
        (rasterizer.find("llvmpipe") != std::string::npos || rasterizer.find("softpipe") != std::string::npos)) {
        // The window's own pixels, not a texture SDL would draw with a renderer of its own.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        // Without a surface the format is 0, which writable() refuses, so a failed surface call
        // simply ends in the GL path.
        const Uint32 f = s ? s->format->format : 0;
        softPresent_ = writable(f, pixelsBgr_);
        // Made current again so that the GL calls below reach this context whatever getting the
        // surface did to the binding.
        SDL_GL_MakeCurrent(window_, context_);
        if (!softPresent_)
            Log::info(std::string("frames go through the GL: no window pixels to write (") +
                      (s ? SDL_GetPixelFormatName(f) : SDL_GetError()) + ")");
    }
    // Has to be settled before refreshSize(), which builds the framebuffer only when ownTarget_ is
    // set.
    ownTarget_ = offscreen_ && !softPresent_;
    refreshSize();
    // refreshSize() returns nothing, so a framebuffer that could not be made shows only as fbo_
    // still being 0.
    if (ownTarget_ && !fbo_) {
        err = "cannot make a framebuffer for the offscreen driver";
        close();
        return false;
    }
    Log::info("window " + std::to_string(width_) + "x" + std::to_string(height_) + ", OpenGL " + glInfo_ +
              (softPresent_ ? ", frames finished on the CPU" : ""));
    return true;
}

// GL objects go first, while their context still exists, then the context, then the window it was
// made for. Every handle is cleared afterwards, so a second call, or one after an open() that
// failed halfway, does nothing more.
void Window::close() {
    for (void*& f : fences_) {
        if (f && context_) gl::DeleteSync(static_cast<GLsync>(f));
        f = nullptr;
    }
    if (context_ && fbo_) {
        gl::DeleteFramebuffers(1, &fbo_);
        gl::DeleteRenderbuffers(1, &colorRb_);
        gl::DeleteRenderbuffers(1, &depthRb_);
    }
    fbo_ = colorRb_ = depthRb_ = 0;
    targetW_ = targetH_ = 0;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

// Sizes are kept in drawable pixels, which can exceed the window's own units: a 1280x720 window on
// a display scaled by two may have a 2560x1440 drawable. The window size is used only when SDL
// gives no drawable size. Our own framebuffer follows at once.
void Window::refreshSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    width_ = w;
    height_ = h;
    if (ownTarget_) resizeTarget();
}

// Gives the framebuffer the current width_ and height_, and returns early when it already has
// them. A resize allocates new storage under the same names, so the value framebuffer() returns
// survives it. Needs the context current.
bool Window::resizeTarget() {
    if (fbo_ && targetW_ == width_ && targetH_ == height_) return true;
    if (!fbo_) {
        gl::GenFramebuffers(1, &fbo_);
        gl::GenRenderbuffers(1, &colorRb_);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    if (depth_) {
        if (!depthRb_) gl::GenRenderbuffers(1, &depthRb_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    } else if (depthRb_) {
        // Detached before it is deleted, so the framebuffer does not keep a reference to a depth
        // buffer that is going away.
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl::DeleteRenderbuffers(1, &depthRb_);
        depthRb_ = 0;
    }
    bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The binding ends at 0, not at what was bound before; drawing code has to bind its target
    // again after a resize.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::error("offscreen framebuffer " + std::to_string(width_) + "x" + std::to_string(height_) + " is incomplete");
        gl::DeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
        return false;
    }
    targetW_ = width_;
    targetH_ = height_;
    return true;
}

// Before our own framebuffer exists only the flag changes, and resizeTarget() reads it when it
// makes one. On a real display the flag therefore has no effect on the back buffer.
void Window::setDepth(bool on) {
    if (on == depth_) return;
    depth_ = on;
    if (!fbo_) return;
    targetW_ = 0;  // made again with or without it
    resizeTarget();
}

void Window::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) refreshSize();
        // focusEvent_ is raised only on a real change, so a repeated loss while already unfocused
        // does not report a second one through focusChanged().
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_) {
            focused_ = false;
            focusEvent_ = true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
            focused_ = true;
            focusEvent_ = true;
        }
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        break;
    case SDL_KEYDOWN:
        // Key repeat is dropped, or holding F11 would flip the window in and out of fullscreen.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11 ||
            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
            toggleFullscreen();
        break;
    default:
        break;
    }
}

// The window's own state is updated before the callback runs, so onEvent already sees the new
// width() when it gets a resize.
void Window::pollEvents(const std::function<void(const SDL_Event&)>& onEvent) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handleEvent(e);
        if (onEvent) onEvent(e);
    }
}

// Reading the change consumes it. Focus lost and regained between two calls yields one report with
// the latest state, true; when nothing changed, now is left untouched.
bool Window::focusChanged(bool& now) {
    if (!focusEvent_) return false;
    focusEvent_ = false;
    now = focused_;
    return true;
}

// fullscreen_ changes only after SDL accepts the switch, so after a refusal it still tells the
// truth and the next toggle tries the same direction again.
void Window::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("fullscreen switch refused: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    refreshSize();
}

std::vector<std::string> Window::displays() {
    std::vector<std::string> out;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        const char* name = SDL_GetDisplayName(i);
        out.push_back(name && *name ? name : "Display " + std::to_string(i + 1));
    }
    if (out.empty()) out.push_back("Display 1");
    return out;
}

bool Window::openInBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::warning(std::string("window: no browser took the page: ") + SDL_GetError());
    return false;
}

// Falls back to 0 without a window or when SDL cannot tell, so the result is never negative.
int Window::display() const {
    const int d = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    return d < 0 ? 0 : d;
}

bool Window::moveToDisplay(int index) {
    if (!window_) return false;
    if (index < 0 || index >= SDL_GetNumVideoDisplays()) {
        Log::info("window: display " + std::to_string(index + 1) + " is not connected; the window stays where it is");
        return false;
    }
    // Already being there counts as success, and skips leaving and re-entering fullscreen.
    if (index == display()) return true;
    const bool full = fullscreen_;
    if (full) setFullscreen(false);  // a full-screen window moves with its desktop's mode
    const int at = int(SDL_WINDOWPOS_CENTERED_DISPLAY(index));
    SDL_SetWindowPosition(window_, at, at);
    if (full) setFullscreen(true);
    // Displays may differ in pixel density, so the drawable can change size though the window was
    // only moved.
    refreshSize();
    return true;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    // SDL gives a refresh rate of 0 when it is unspecified, so that case takes the fallback as
    // well.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

void Window::setSize(int w, int h) {
    if (!window_ || w <= 0 || h <= 0) return;
    // The size applies to the windowed state, so fullscreen is left first.
    if (fullscreen_) setFullscreen(false);
    SDL_SetWindowSize(window_, w, h);
    refreshSize();
}

// pixelsFrame_ is cleared first, so after any false return present() takes the GL path for this
// frame. A size mismatch costs just that one frame; a missing surface, a failed lock or a changed
// channel order ends software presenting for good.
bool Window::lockPixels(Pixels& out) {
    pixelsFrame_ = false;
    if (!softPresent_ || !window_) return false;
    // Fetched anew each frame, because SDL invalidates the old surface when the window is resized.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) {
        stopSoftwarePresent(SDL_GetError());
        return false;
    }
    // Mid-resize the window's pixels may not have the new size yet: this frame goes through the GL.
    if (s->w != width_ || s->h != height_) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        stopSoftwarePresent(SDL_GetError());
        return false;
    }
    const Uint32 f = s->format->format;
    out = {static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch, true};
    if (!writable(f, out.bgr) || out.bgr != pixelsBgr_) {  // what was made for this window's pixels would show wrong
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        stopSoftwarePresent(std::string("their channel order changed to ") + SDL_GetPixelFormatName(f));
        return false;
    }
    return true;
}

// Belongs after a lockPixels() that returned true. Setting pixelsFrame_ here is what makes
// readPixels() and present() take this frame from the window's surface and not from the GL.
void Window::unlockPixels() {
    SDL_Surface* s = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (s && SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    pixelsFrame_ = s != nullptr;
}

// One way: only open() turns software presenting on again. ownTarget_ is set before refreshSize(),
// so under the offscreen driver the framebuffer is built right here, while a real display goes
// over to its back buffer.
void Window::stopSoftwarePresent(const std::string& why) {
    Log::warning("window pixels: " + why + "; frames go through the GL from now on");
    softPresent_ = false;
    pixelsFrame_ = false;
    ownTarget_ = offscreen_;
    refreshSize();
}

// Takes the frame from wherever it was finished: the window's surface when pixelsFrame_ is set,
// otherwise our framebuffer or the back buffer. Both ways give tightly packed, opaque RGBA.
bool Window::readPixels(Texture& out) {
    if (!window_ || width_ <= 0 || height_ <= 0) return false;
    if (pixelsFrame_) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s || s->w != width_ || s->h != height_ || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return false;
        bool bgr = true;
        writable(s->format->format, bgr);
        out.width = s->w;
        out.height = s->h;
        out.rgba.resize(size_t(s->w) * size_t(s->h) * 4);
        for (int y = 0; y < s->h; ++y) {
            // Surface rows are pitch bytes apart, which may be more than width x 4; the output has
            // no such padding.
            const uint8_t* in = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
            uint8_t* o = &out.rgba[size_t(y) * size_t(s->w) * 4];
            for (int x = 0; x < s->w; ++x, in += 4, o += 4) {
                o[0] = bgr ? in[2] : in[0], o[1] = in[1], o[2] = bgr ? in[0] : in[2];
                o[3] = 255;
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        out.version++;
        return true;
    }
    const int w = width_, h = height_;
    readBuffer_.rgba.resize(size_t(w) * size_t(h) * 4);
    // GetError hands out one recorded error per call. The limit of 16 keeps a context that goes on
    // reporting errors from hanging the loop.
    for (int i = 0; i < 16 && gl::GetError() != GL_NO_ERROR; ++i) {
    }  // earlier errors are not this read's
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Our framebuffer has no back buffer and the window's has no colour attachment, so the source
    // has to match the one bound.
    gl::ReadBuffer(fbo_ ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer_.rgba.data());
    bool failed = gl::GetError() != GL_NO_ERROR;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (failed) return false;
    // GL rows run bottom to top; pictures run top to bottom.
    out.width = w;
    out.height = h;
    out.rgba.resize(readBuffer_.rgba.size());
    const size_t row = size_t(w) * 4;
    // With 720 rows, output row 0 comes from GL row 719 and output row 719 from GL row 0.
    for (int y = 0; y < h; ++y) std::memcpy(&out.rgba[size_t(y) * row], &readBuffer_.rgba[size_t(h - 1 - y) * row], row);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the back buffer's alpha means nothing on screen
    out.version++;
    return true;
}

bool Window::screenshot(const std::string& path, std::string& err) {
    Texture shot;
    if (!readPixels(shot)) {
        err = "no frame to read";
        return false;
    }
    return writePngFile(path, shot.rgba.data(), shot.width, shot.height, err);
}

void Window::requestScreenshot(const std::string& path, std::function<void(bool, const std::string&)> done) {
    pending_.push_back({path, std::move(done)});
}

void Window::finish() {
    if (window_) gl::Finish();
}

void Window::present() {
    if (!window_) return;
    // Taken before either way of showing the frame: a swap leaves the back buffer undefined, and
    // pixelsFrame_ is cleared below. A failed shot is logged and reported to its callback, and the
    // others still run.
    for (auto& p : pending_) {
        std::string err;
        bool ok = screenshot(p.path, err);
        if (!ok) Log::warning("screenshot " + p.path + ": " + err);
        if (p.done) p.done(ok, err);
    }
    pending_.clear();
    if (pixelsFrame_) {  // each frame writes the pixels anew, or goes through the GL
        pixelsFrame_ = false;
        // If the update fails, this frame is not shown; the next ones go through the GL.
        if (SDL_UpdateWindowSurface(window_) != 0) stopSoftwarePresent(SDL_GetError());
        return;
    }
    // Swapping a surface nothing was drawn to neither flushes nor waits: frames drawn into our
    // own framebuffer would queue up without end in a software rasterizer (gigabytes in
    // seconds). At most two frames are in flight: wait for the one before last.
    if (fbo_) {
        // At the third present fences_[1] belongs to frame 1 and fences_[0] to frame 2: frame 1 is
        // waited for, then frame 3 gets its own fence. The timeout is in nanoseconds, so a stuck
        // driver holds this up for two seconds at most.
        if (fences_[1]) {
            gl::ClientWaitSync(static_cast<GLsync>(fences_[1]), GL_SYNC_FLUSH_COMMANDS_BIT, 2000000000ull);
            gl::DeleteSync(static_cast<GLsync>(fences_[1]));
        }
        fences_[1] = fences_[0];
        fences_[0] = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Submits the frame and its fence now, as the swap below does not do so for a surface
        // nothing was drawn to.
        gl::Flush();
    }
    SDL_GL_SwapWindow(window_);
}

}  // namespace rt
