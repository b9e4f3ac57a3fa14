// The frame on screen: scene, then UI, then the inspector, into the window's back buffer.
#include "platform/render/gl/gl_renderer.h"

#include <SDL.h>
#include <imgui.h>

#include <chrono>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/glyphs.h"
#include "platform/render/gl/gl_scene.h"
#include "platform/render/gl/gl_ui.h"
#include "platform/render/gl/inspector.h"
#include "platform/render/gl/window.h"

namespace rt {

struct GlRenderer::Impl {
    Window& window;
    SceneDrawer scene;
    UiPainter ui;
    Inspector inspector;
    std::function<void(UiDrawList&, int, int)> uiSource;
    UiDrawList list;
    RenderStats stats;
    bool ready = false;
    bool inspectorOn = false;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    explicit Impl(Window& w) : window(w) {}
};

GlRenderer::GlRenderer(Window& w) : impl_(std::make_unique<Impl>(w)) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(std::string& err) {
    Impl& m = *impl_;
    if (!m.window.isOpen()) {
        err = "the window is not open";
        return false;
    }
    if (!m.scene.init(err)) return false;
    if (!m.ui.init(m.window.sdlWindow(), m.window.glContext(), err)) return false;
    m.list.cmds.reserve(512);
    m.ready = true;
    return true;
}

void GlRenderer::setUiSource(std::function<void(UiDrawList&, int, int)> source) { impl_->uiSource = std::move(source); }

void GlRenderer::render() {
    Impl& m = *impl_;
    if (!m.ready) return;
    auto now = std::chrono::steady_clock::now();
    float frameMs = std::chrono::duration<float, std::milli>(now - m.last).count();
    m.last = now;
    glu::releaseDropped();
    const int w = m.window.width(), h = m.window.height();
    if (w <= 0 || h <= 0) return;
    Camera::setScreenSize(w, h);
    int builds = m.stats.atlasBuilds;
    m.stats = {};
    m.stats.atlasBuilds = builds;

    gl::BindFramebuffer(GL_FRAMEBUFFER, m.window.framebuffer());
    m.scene.draw(Camera::current(), w, h, m.stats);

    m.list.begin(w, h);
    if (m.uiSource) m.uiSource(m.list, w, h);
    else m.list.end();
    m.stats.uiCommands = int(m.list.cmds.size());
    m.ui.prepare(m.list);
    m.stats.atlasBuilds = m.ui.atlasBuilds();
    m.ui.newFrame(w, h, frameMs / 1000.0f);
    m.ui.paint(m.list);
    if (m.inspectorOn) m.inspector.draw(m.stats, frameMs);
    m.ui.render(w, h);
    m.inspector.afterFrame();
}

bool GlRenderer::handleEvent(const SDL_Event& e) {
    Impl& m = *impl_;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        setInspectorVisible(!m.inspectorOn);
        return true;
    }
    return m.ui.handleEvent(e, m.inspectorOn);
}

void GlRenderer::setInspectorVisible(bool on) {
    if (impl_->inspectorOn != on) Log::info(on ? "inspector shown" : "inspector hidden");
    impl_->inspectorOn = on;
}
bool GlRenderer::inspectorVisible() const { return impl_->inspectorOn; }
Vec2 GlRenderer::measureText(std::string_view text, float px, float wrapWidth) {
    if (!impl_->ready) return {0, 0};
    Glyphs::add(text);  // a new character is in the atlas by the next frame
    return impl_->ui.measure(text, px, wrapWidth);
}

int GlRenderer::missingGlyphs(std::string_view text) const { return impl_->ready ? impl_->ui.missingGlyphs(text) : int(text.size()); }

const RenderStats& GlRenderer::stats() const { return impl_->stats; }
const UiDrawList& GlRenderer::lastUi() const { return impl_->list; }

}  // namespace rt
