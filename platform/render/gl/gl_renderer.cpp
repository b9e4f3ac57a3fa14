// The frame on screen: scene, then UI, then the inspector, into the window's back buffer.
#include "platform/render/gl/gl_renderer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/glyphs.h"
#include "platform/render/gl/gl_scene.h"
#include "platform/render/gl/gl_ui.h"
#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/inspector.h"
#include "platform/render/gl/window.h"

namespace rt {

namespace {

// The scene picture stretched over the window: one triangle covering the screen, bilinear.
const char* kUpscaleVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kUpscaleFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

constexpr float kDefaultRenderScale = 0.7f;

}  // namespace

// The framebuffer the scene is drawn into when it is drawn smaller than the window.
struct SceneTarget {
    GLuint fbo = 0, color = 0, depth = 0, program = 0, vao = 0;
    int width = 0, height = 0;
    bool failed = false;  // no such framebuffer here: the scene is drawn at full size

    bool resize(int w, int h) {
        if (failed) return false;
        if (fbo && w == width && h == height) return true;
        if (!fbo) {
            std::string err;
            program = glu::program(kUpscaleVs, kUpscaleFs, err);
            if (!program) {
                Log::warning("scene upscale program: " + err + "; the scene is drawn at full size");
                failed = true;
                return false;
            }
            gl::UseProgram(program);
            gl::Uniform1i(gl::GetUniformLocation(program, "uTex"), 0);
            gl::GenVertexArrays(1, &vao);
            gl::GenFramebuffers(1, &fbo);
            gl::GenTextures(1, &color);
            gl::GenRenderbuffers(1, &depth);
        }
        gl::BindTexture(GL_TEXTURE_2D, color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warning("scene framebuffer " + std::to_string(w) + "x" + std::to_string(h) +
                         " is incomplete; the scene is drawn at full size");
            failed = true;
            return false;
        }
        width = w;
        height = h;
        return true;
    }

    // Stretches the scene over the bound framebuffer of width x height pixels.
    void upscale(int w, int h) const {
        gl::Viewport(0, 0, w, h);
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_CULL_FACE);
        gl::Disable(GL_BLEND);
        gl::Disable(GL_SCISSOR_TEST);
        gl::UseProgram(program);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, color);
        gl::BindVertexArray(vao);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        gl::BindVertexArray(0);
    }
};

struct GlRenderer::Impl {
    Window& window;
    SceneDrawer scene;
    SceneTarget target;
    float renderScale = kDefaultRenderScale;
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

    // The scene at the render scale, rounded to whole pixels; at (nearly) full size straight
    // into the window's framebuffer.
    const int sw = std::max(1, int(float(w) * m.renderScale + 0.5f)), sh = std::max(1, int(float(h) * m.renderScale + 0.5f));
    if ((sw < w || sh < h) && m.target.resize(sw, sh)) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, m.target.fbo);
        m.scene.draw(Camera::current(), sw, sh, m.stats);
        gl::BindFramebuffer(GL_FRAMEBUFFER, m.window.framebuffer());
        m.target.upscale(w, h);
    } else {
        gl::BindFramebuffer(GL_FRAMEBUFFER, m.window.framebuffer());
        m.scene.draw(Camera::current(), w, h, m.stats);
    }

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

void GlRenderer::setRenderScale(float scale) {
    impl_->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}
float GlRenderer::renderScale() const { return impl_->renderScale; }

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
