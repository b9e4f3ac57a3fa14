// The frame on screen: scene, then UI, then the inspector, into the window's back buffer.
#include "platform/render/gl/gl_renderer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_scene.h"
#include "platform/render/gl/gl_ui.h"
#include "platform/render/gl/frame_compose.h"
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
// Parts of the screen (quads in clip space), for the stretch split where the UI lies and not.
const char* kTileVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() {
    vUv = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";
// The stretch with the UI layer laid over it: the layer holds colour already multiplied by its
// cover (painted over clear black with the usual blending), one texel per window pixel, read
// at texel centres with nearest filtering (cheaper here than a fetch by pixel position).
const char* kComposeFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform sampler2D uUi;
out vec4 oColor;
void main() {
    vec4 ui = texture(uUi, vUv);
    oColor = vec4(texture(uTex, vUv).rgb * (1.0 - ui.a) + ui.rgb, 1.0);
}
)";

// The UI layer laid over a scene drawn at full size, where it has something (premultiplied).
const char* kLayerFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uUi;
out vec4 oColor;
void main() { oColor = texture(uUi, vUv); }
)";

// A key of everything a UI command paints: equal keys paint equal pixels.
uint64_t cmdKey(const UiDrawCmd& c) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto num = [&](auto v) { mix(&v, sizeof v); };
    num(uint8_t(c.kind)), num(c.rect.x), num(c.rect.y), num(c.rect.w), num(c.rect.h);
    num(c.clip.x), num(c.clip.y), num(c.clip.w), num(c.clip.h);
    num(c.color.r), num(c.color.g), num(c.color.b), num(c.color.a), num(c.rounding);
    num(c.texture), num(c.texture ? c.texture->version : 0), num(c.uv0.x), num(c.uv0.y), num(c.uv1.x), num(c.uv1.y);
    num(uint8_t(c.fill)), num(c.fillAmount), num(c.fillFromEnd), num(c.fillOrigin), num(c.fillClockwise);
    mix(c.text.data(), c.text.size());
    num(c.text.size()), num(c.fontSize), num(uint8_t(c.align)), num(uint8_t(c.valign)), num(c.outline);
    num(c.outlineColor.r), num(c.outlineColor.g), num(c.outlineColor.b), num(c.outlineColor.a), num(c.outlineWidth), num(c.wrap);
    return h;
}

// The window pixels a UI command may touch (texts by their laid-out size, outline and all, with a
// margin for rounding and soft edges), from the top left; w or h 0 when it paints nothing.
UiRect paintedBox(const UiDrawCmd& c, UiPainter& painter) {
    float x0 = c.rect.x, y0 = c.rect.y, x1 = c.rect.x + c.rect.w, y1 = c.rect.y + c.rect.h;
    if (c.kind == UiDrawCmd::Kind::Text) {
        if (c.text.empty()) return {};
        // Text may run past its box: take the box its lines fill, placed as painted.
        Vec2 sz = painter.measure(c.text, c.fontSize, c.wrap && c.rect.w > 0 ? c.rect.w : 0);
        float tx = c.align == TextAlign::Left ? x0 : c.align == TextAlign::Right ? x1 - sz.x : (x0 + x1 - sz.x) * 0.5f;
        float ty = c.valign == TextVAlign::Top ? y0 : c.valign == TextVAlign::Bottom ? y1 - sz.y : (y0 + y1 - sz.y) * 0.5f;
        const float o = c.outline ? c.outlineWidth + 4 : 0;
        x0 = std::min(x0, tx - o), x1 = std::max(x1, tx + sz.x + o), y0 = std::min(y0, ty - o), y1 = std::max(y1, ty + sz.y + o);
    }
    if (c.clip.w > 0 && c.clip.h > 0) {
        x0 = std::max(x0, c.clip.x), y0 = std::max(y0, c.clip.y);
        x1 = std::min(x1, c.clip.x + c.clip.w), y1 = std::min(y1, c.clip.y + c.clip.h);
    }
    if (x1 <= x0 || y1 <= y0) return {};
    const float m = 6;  // outlines, rounding and bilinear edges spill a few pixels
    x0 = std::floor(x0 - m), y0 = std::floor(y0 - m), x1 = std::ceil(x1 + m), y1 = std::ceil(y1 + m);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool empty(const UiRect& r) { return r.w <= 0 || r.h <= 0; }
UiRect unite(const UiRect& a, const UiRect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
// Near enough that painting both as one box costs about the same as two passes.
bool near(const UiRect& a, const UiRect& b) {
    const float gap = 32;
    return a.x <= b.x + b.w + gap && b.x <= a.x + a.w + gap && a.y <= b.y + b.h + gap && b.y <= a.y + a.h + gap;
}

constexpr float kDefaultRenderScale = 0.7f;

}  // namespace

struct UiLayer;

// The framebuffer the scene is drawn into when it is drawn smaller than the window.
struct SceneTarget {
    GLuint fbo = 0, color = 0, depth = 0, program = 0, plainTiles = 0, compose = 0, vao = 0;
    int width = 0, height = 0;
    bool failed = false;  // no such framebuffer here: the scene is drawn at full size

    // The stretch's programs, compiled when the GL first stretches (frames finished on the CPU
    // need none; each program costs a software rasterizer about a megabyte). The whole-screen
    // stretch (no UI over it) waits until it is needed itself.
    bool programs() {
        if (plainTiles) return true;
        std::string err;
        plainTiles = glu::program(kTileVs, kUpscaleFs, err);
        if (!plainTiles) {
            Log::warning("scene upscale program: " + err + "; the scene is drawn at full size");
            failed = true;
            return false;
        }
        compose = glu::program(kTileVs, kComposeFs, err);
        if (compose) {
            gl::UseProgram(plainTiles);
            gl::Uniform1i(gl::GetUniformLocation(plainTiles, "uTex"), 0);
            gl::UseProgram(compose);
            gl::Uniform1i(gl::GetUniformLocation(compose, "uTex"), 0);
            gl::Uniform1i(gl::GetUniformLocation(compose, "uUi"), 1);
        } else {
            Log::warning("UI layer program: " + err + "; the UI is painted over the scene every frame");
        }
        return true;
    }

    bool resize(int w, int h) {
        if (failed) return false;
        if (fbo && w == width && h == height) return true;
        if (!fbo) {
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

    // Stretches the scene over the bound framebuffer of width x height pixels, with the UI
    // layer over it where the layer has something (see UiLayer) unless layer is null.
    void upscale(int w, int h, UiLayer* layer);
};

// The UI painted once into a window-sized picture and kept while it stays the same, with the
// parts of the screen it covers: only there does the stretch read the layer too.
struct UiLayer {
    static constexpr int kTile = 32;  // pixels: the screen is split in squares with UI or without
    GLuint fbo = 0, color = 0, vbo = 0, vao = 0, over = 0;
    bool overFailed = false;
    int width = 0, height = 0;
    bool failed = false;  // no such framebuffer here: the UI is painted over the scene each frame
    bool valid = false;   // holds the UI of `keys`
    std::vector<uint8_t> covered, marks;  // per tile, row by row from the top
    std::vector<float> quads;      // clip-space triangles: the plain runs, then the covered ones
    int plainVerts = 0, coveredVerts = 0;
    bool upload = false;

    std::vector<uint64_t> keys;  // per command of the list painted, with the box it touched
    std::vector<UiRect> boxes;
    int atlasBuilds = -1;
    std::vector<UiRect> dirty;  // what to paint again this frame, window pixels from the top left

    // Frames finished on the CPU: the layer is painted a band of rows at a time into a small
    // framebuffer and read back into the squares it covers; the rest of the screen keeps nothing
    // (a full-size layer in the GL and a copy of it would be 7 MB at 1280x720).
    static constexpr int kBand = 64;  // rows: a whole number of squares
    bool banded = false;
    std::vector<int32_t> slots;       // per square: its place in `squares`, -1 where nothing covers
    std::vector<uint8_t> squares;     // kTile x kTile pixels a square, rows from the top, premultiplied
    std::vector<int32_t> freeSlots;
    std::vector<UiRect> bandRegions;
    std::vector<uint8_t> bandPixels;  // a part of a band as read back
    static constexpr size_t kSquareBytes = size_t(kTile) * kTile * 4;

    // Gives each covered square a place (cleared) and takes it from squares no longer covered.
    void placeSquares() {
        if (slots.size() != covered.size()) {
            slots.assign(covered.size(), -1);
            squares.clear();
            freeSlots.clear();
            freeSlots.reserve(covered.size());
        }
        for (size_t i = 0; i < covered.size(); ++i) {
            if (covered[i] && slots[i] < 0) {
                int32_t at = 0;
                if (!freeSlots.empty()) {
                    at = freeSlots.back();
                    freeSlots.pop_back();
                } else {
                    at = int32_t(squares.size() / kSquareBytes);
                    squares.resize(squares.size() + kSquareBytes);
                }
                std::memset(&squares[size_t(at) * kSquareBytes], 0, kSquareBytes);
                slots[i] = at;
            } else if (!covered[i] && slots[i] >= 0) {
                freeSlots.push_back(slots[i]);
                slots[i] = -1;
            }
        }
        compactSquares();
    }

    // Once a quarter of the squares and 1 MB or more are free (a full-screen card gone, the HUD
    // left), the live ones move to the front and the rest is given back: a layer that once
    // covered the screen kept 4 MB at 1280x720 for the whole run, under a HUD needing 1.8. Their
    // pixels move with them, so nothing is painted again.
    void compactSquares() {
        const size_t held = squares.capacity() / kSquareBytes, live = squares.size() / kSquareBytes - freeSlots.size();
        if ((held - live) * kSquareBytes < (1u << 20) || live * 4 > held * 3) return;
        std::vector<uint8_t> packed(live * kSquareBytes);
        int32_t next = 0;
        for (int32_t& s : slots) {
            if (s < 0) continue;
            std::memcpy(&packed[size_t(next) * kSquareBytes], &squares[size_t(s) * kSquareBytes], kSquareBytes);
            s = next++;
        }
        squares.swap(packed);
        freeSlots.clear();
    }

    // Paints `dirty` (the frame's UI ended with UiPainter::end()) band by band and reads it back into
    // the squares, in the window's channel order.
    void paintBands(UiPainter& ui, bool bgr) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl::ClearColor(0, 0, 0, 0);
        gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
        const int cols = (width + kTile - 1) / kTile;
        for (int top = 0; top < height; top += kBand) {
            bandRegions.clear();
            for (const UiRect& r : dirty) {
                const float y0 = std::max(r.y, float(top)), y1 = std::min({r.y + r.h, float(top + kBand), float(height)});
                if (y1 > y0) bandRegions.push_back({r.x, y0, r.w, y1 - y0});
            }
            if (bandRegions.empty()) continue;
            gl::Enable(GL_SCISSOR_TEST);  // band pixels: window row y is GL row top + kBand - 1 - y
            for (const UiRect& r : bandRegions) {
                gl::Scissor(GLint(r.x), GLint(float(top + kBand) - r.y - r.h), GLsizei(r.w), GLsizei(r.h));
                gl::Clear(GL_COLOR_BUFFER_BIT);
            }
            gl::Disable(GL_SCISSOR_TEST);
            ui.renderRows(width, height, top, kBand, bandRegions);
            for (const UiRect& r : bandRegions) {
                const int x0 = int(r.x), x1 = int(r.x + r.w), y0 = int(r.y), y1 = int(r.y + r.h), n = x1 - x0;
                bandPixels.resize(size_t(n) * size_t(y1 - y0) * 4);
                // As the texture holds it (another order costs the GL a conversion pass): swapped below.
                gl::ReadPixels(x0, top + kBand - y1, n, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, bandPixels.data());
                for (int y = y0; y < y1; ++y) {
                    const uint8_t* from = &bandPixels[size_t(y1 - 1 - y) * size_t(n) * 4];
                    const int32_t* rowSlots = &slots[size_t(y / kTile) * size_t(cols)];
                    for (int tx = x0 / kTile; tx * kTile < x1; ++tx) {
                        if (rowSlots[tx] < 0) continue;
                        const int a = std::max(x0, tx * kTile), b = std::min(x1, (tx + 1) * kTile);
                        uint8_t* to = &squares[size_t(rowSlots[tx]) * kSquareBytes + (size_t(y % kTile) * kTile + size_t(a - tx * kTile)) * 4];
                        const uint8_t* in = from + size_t(a - x0) * 4;
                        if (!bgr) std::memcpy(to, in, size_t(b - a) * 4);
                        else
                            for (int i = 0; i < b - a; ++i, in += 4, to += 4) to[0] = in[2], to[1] = in[1], to[2] = in[0], to[3] = in[3];
                    }
                }
            }
        }
    }

    // Compares the list with the one the layer holds: false when it must be painted whole
    // (another number of commands, a new atlas, a new size), else fills `dirty` with the
    // places where a command changed — both where it was and where it is now.
    bool changes(const UiDrawList& list, UiPainter& painter, int builds) {
        dirty.clear();
        if (!valid || builds != atlasBuilds || list.cmds.size() != keys.size()) return false;
        for (size_t i = 0; i < list.cmds.size(); ++i) {
            const uint64_t k = cmdKey(list.cmds[i]);
            if (k == keys[i]) continue;
            const UiRect now = paintedBox(list.cmds[i], painter);
            addDirty(unite(boxes[i], now));
            keys[i] = k;
            boxes[i] = now;
        }
        return true;
    }
    void addDirty(UiRect r) {
        r.x = std::max(0.0f, r.x), r.y = std::max(0.0f, r.y);
        r.w = std::min(float(width), r.x + r.w) - r.x, r.h = std::min(float(height), r.y + r.h) - r.y;
        if (empty(r)) return;
        for (size_t i = 0; i < dirty.size(); ++i)
            if (near(dirty[i], r)) {  // grow that one and fold in any it now reaches
                r = unite(dirty[i], r);
                dirty.erase(dirty.begin() + long(i));
                addDirty(r);
                return;
            }
        if (dirty.size() == kMaxRegions) {
            for (const UiRect& d : dirty) r = unite(r, d);
            dirty.clear();
        }
        dirty.push_back(r);
    }
    static constexpr size_t kMaxRegions = 4;

    // Takes the whole list as painted: its keys and boxes.
    void hold(const UiDrawList& list, UiPainter& painter, int builds) {
        keys.clear();
        boxes.clear();
        for (const UiDrawCmd& c : list.cmds) {
            keys.push_back(cmdKey(c));
            boxes.push_back(paintedBox(c, painter));
        }
        atlasBuilds = builds;
    }

    // Marks the tiles under the boxes the list paints (everything with the inspector showing)
    // and rebuilds the runs of each kind when the marks changed.
    void cover(bool everything) {
        const int cols = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
        marks.assign(size_t(cols) * size_t(rows), everything ? 1 : 0);
        for (const UiRect& b : boxes) {
            if (everything || empty(b)) continue;
            int c0 = std::max(0, int(std::floor(b.x / kTile))), c1 = std::min(cols - 1, int(std::floor((b.x + b.w) / kTile)));
            int r0 = std::max(0, int(std::floor(b.y / kTile))), r1 = std::min(rows - 1, int(std::floor((b.y + b.h) / kTile)));
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) marks[size_t(r) * size_t(cols) + size_t(c)] = 1;
        }
        if (marks == covered && !quads.empty()) return;
        covered.swap(marks);
        quads.clear();
        for (int kind = 0; kind < 2; ++kind) {
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols;) {
                    if (covered[size_t(r) * size_t(cols) + size_t(c)] != kind) { ++c; continue; }
                    int e = c;
                    while (e < cols && covered[size_t(r) * size_t(cols) + size_t(e)] == kind) ++e;
                    // Window pixels to clip space; GL rows run from the bottom.
                    float ax = float(c * kTile) / float(width) * 2 - 1, bx = std::min(1.0f, float(e * kTile) / float(width) * 2 - 1);
                    float ay = 1 - float(r * kTile) / float(height) * 2, by = std::max(-1.0f, 1 - float((r + 1) * kTile) / float(height) * 2);
                    quads.insert(quads.end(), {ax, by, bx, by, bx, ay, ax, by, bx, ay, ax, ay});
                    c = e;
                }
            (kind == 0 ? plainVerts : coveredVerts) = int(quads.size() / 2) - (kind == 0 ? 0 : plainVerts);
        }
        upload = true;
    }

    // The layer for a window of w x h pixels; banded: only a band of rows in the GL (frames
    // finished on the CPU), else all of it.
    bool resize(int w, int h, bool band) {
        if (failed) return false;
        if (fbo && w == width && h == height && band == banded) return true;
        if (!fbo) {
            gl::GenFramebuffers(1, &fbo);
            gl::GenTextures(1, &color);
        }
        banded = band;
        slots.clear();
        valid = false;
        if (!vao) {
            gl::GenVertexArrays(1, &vao);
            gl::GenBuffers(1, &vbo);
            gl::BindVertexArray(vao);
            gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
            gl::EnableVertexAttribArray(0);
            gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
            gl::BindVertexArray(0);
        }
        const size_t tiles = size_t((w + kTile - 1) / kTile) * size_t((h + kTile - 1) / kTile);
        covered.reserve(tiles);
        marks.reserve(tiles);
        quads.reserve(tiles * 12);
        keys.reserve(512);
        boxes.reserve(512);
        dirty.reserve(kMaxRegions + 1);
        bandRegions.reserve(kMaxRegions + 1);
        bandPixels.reserve(size_t(w) * kBand * 4);
        gl::BindTexture(GL_TEXTURE_2D, color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, band ? kBand : h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warning("UI layer framebuffer is incomplete; the UI is painted over the scene every frame");
            failed = true;
            return false;
        }
        width = w;
        height = h;
        return true;
    }
    void bindQuads() {
        gl::BindVertexArray(vao);
        if (upload) {
            gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
            gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(float)), quads.data(), GL_STATIC_DRAW);
            upload = false;
        }
    }

    // Lays the layer over the bound framebuffer (a scene drawn at full size) in the squares it
    // covers; false when it cannot here (the UI is then painted over the scene instead).
    bool blendOver() {
        if (!over && !overFailed) {  // compiled when first needed, as only a full-size scene needs it
            std::string err;
            over = glu::program(kTileVs, kLayerFs, err);
            overFailed = !over;
            if (overFailed) Log::warning("UI layer program: " + err + "; the UI is painted over the scene every frame");
            else {
                gl::UseProgram(over);
                gl::Uniform1i(gl::GetUniformLocation(over, "uUi"), 1);
            }
        }
        if (overFailed) return false;
        if (!coveredVerts) return true;
        gl::Viewport(0, 0, width, height);
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_CULL_FACE);
        gl::Disable(GL_SCISSOR_TEST);
        gl::Enable(GL_BLEND);
        gl::BlendEquation(GL_FUNC_ADD);
        gl::BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, color);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::UseProgram(over);
        bindQuads();
        gl::DrawArrays(GL_TRIANGLES, plainVerts, coveredVerts);
        gl::BindVertexArray(0);
        gl::Disable(GL_BLEND);
        return true;
    }
};

void SceneTarget::upscale(int w, int h, UiLayer* layer) {
    if (!programs()) return;
    gl::Viewport(0, 0, w, h);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, color);
    if (!layer || !compose) {
        if (!program) {
            std::string err;
            program = glu::program(kUpscaleVs, kUpscaleFs, err);
            if (!program) {  // next frame draws the scene at full size
                Log::warning("scene upscale program: " + err + "; the scene is drawn at full size");
                failed = true;
                return;
            }
            gl::UseProgram(program);
            gl::Uniform1i(gl::GetUniformLocation(program, "uTex"), 0);
        }
        gl::UseProgram(program);
        gl::BindVertexArray(vao);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        gl::BindVertexArray(0);
        return;
    }
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, layer->color);
    gl::ActiveTexture(GL_TEXTURE0);
    layer->bindQuads();
    if (layer->plainVerts) {
        gl::UseProgram(plainTiles);
        gl::DrawArrays(GL_TRIANGLES, 0, layer->plainVerts);
    }
    if (layer->coveredVerts) {
        gl::UseProgram(compose);
        gl::DrawArrays(GL_TRIANGLES, layer->plainVerts, layer->coveredVerts);
    }
    gl::BindVertexArray(0);
}

struct GlRenderer::Impl {
    Window& window;
    SceneDrawer scene;
    SceneTarget target;
    UiLayer layer;
    float renderScale = kDefaultRenderScale;
    UiPainter ui;
    Inspector inspector;
    std::function<void(UiDrawList&, int, int)> uiSource;
    UiDrawList list;
    RenderStats stats;
    std::vector<uint8_t> scenePixels;  // frames finished on the CPU: a band of the scene as read back
    FrameCompose compose;
    ComposeThreads composeThreads;
    bool ready = false;
    bool inspectorOn = false;
    bool phaseTiming = false;
    GLuint queries[2] = {};  // fragments of the scene and of the UI while timing phases
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    explicit Impl(Window& w) : window(w) {}

    // A frame's steps, in the order render takes them, and what they share: the window's size,
    // the scene's at the render scale, whether the frame is finished on the CPU, the phase clock.
    struct Frame {
        int w = 0, h = 0, sw = 0, sh = 0;
        bool cpu = false, scaled = false;
        float frameMs = 0;
        std::chrono::steady_clock::time_point t0;
    };
    void drawScene(Frame& f);      // into the window, or at the render scale into the target
    void buildUi(const Frame& f);  // this frame's draw list from the UI source
    void present(Frame& f);        // the UI over the scene, the scene stretched, into the window
    // Lays out the UI (with regions, only the commands meeting them) and draws it into the bound
    // framebuffer, or with bands into the banded layer's squares, a band of rows at a time.
    void paintUi(const Frame& f, const std::vector<UiRect>* regions, bool bands);
    // The UI is painted into a layer of its own, and only where it changed since the frame before
    // (a HUD mostly stands still; a pulsing button or a filling bar repaint their own boxes).
    // Over a stretched scene the stretch lays the scene and the layer down together: one
    // full-screen pass for both; over a full-size scene the layer is blended in where it covers.
    // Returns false when there is no layer here (the UI is then painted over the scene).
    bool layerReady(Frame& f);
    // The scene read back and stretched into the window's pixels with the layer over it; false
    // when the window has no pixels for this frame (it then goes through the GL).
    bool finishOnCpu(const Frame& f, UiLayer* over);
    // While timing phases: the time since the last lap into ms (after the GL has finished), and
    // the fragments of the scene (query 0) and the UI (query 1).
    void lap(Frame& f, float& ms);
    void count(int q, bool begin);
    void readFragments();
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

void GlRenderer::prepareAtlas(const std::string& contentDir, const std::string& language) {
    UiPainter::prepareAtlas(contentDir, language);
}

size_t GlRenderer::uiLayerBytes() const { return impl_->layer.squares.capacity(); }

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

    Impl::Frame f;
    f.w = w, f.h = h, f.frameMs = frameMs;
    m.drawScene(f);
    m.buildUi(f);
    m.present(f);
    m.lap(f, m.stats.upscaleMs);
    if (m.phaseTiming) m.readFragments();
}

void GlRenderer::Impl::lap(Frame& f, float& ms) {
    if (!phaseTiming) return;
    gl::Finish();
    auto t = std::chrono::steady_clock::now();
    ms = std::chrono::duration<float, std::milli>(t - f.t0).count();
    f.t0 = t;
}

void GlRenderer::Impl::count(int q, bool begin) {
    if (!phaseTiming) return;
    if (begin) gl::BeginQuery(GL_SAMPLES_PASSED, queries[q]);
    else gl::EndQuery(GL_SAMPLES_PASSED);
}

void GlRenderer::Impl::drawScene(Frame& f) {
    // The scene at the render scale, rounded to whole pixels; at (nearly) full size straight
    // into the window's framebuffer.
    f.t0 = std::chrono::steady_clock::now();
    if (phaseTiming) {
        if (!queries[0]) gl::GenQueries(2, queries);
        gl::Finish();
        f.t0 = std::chrono::steady_clock::now();
    }
    const int w = f.w, h = f.h;
    f.sw = std::max(1, int(float(w) * renderScale + 0.5f)), f.sh = std::max(1, int(float(h) * renderScale + 0.5f));
    // Frames finished on the CPU always draw the scene into a framebuffer of its own, read back.
    f.cpu = window.softwarePresent();
    f.scaled = (f.cpu || f.sw < w || f.sh < h) && target.resize(f.sw, f.sh);
    window.setDepth(!f.scaled);
    gl::BindFramebuffer(GL_FRAMEBUFFER, f.scaled ? target.fbo : window.framebuffer());
    count(0, true);
    scene.draw(Camera::current(), f.scaled ? f.sw : w, f.scaled ? f.sh : h, stats);
    count(0, false);
    stats.sceneSubmitMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - f.t0).count();
    lap(f, stats.sceneMs);
}

void GlRenderer::Impl::buildUi(const Frame& f) {
    list.begin(f.w, f.h);
    if (uiSource) uiSource(list, f.w, f.h);
    else list.end();
    stats.uiCommands = int(list.cmds.size());
    ui.prepare(list);
    stats.atlasBuilds = ui.atlasBuilds();
}

void GlRenderer::Impl::paintUi(const Frame& f, const std::vector<UiRect>* regions, bool bands) {
    ui.newFrame(f.w, f.h, f.frameMs / 1000.0f);
    ui.paint(list, regions ? &layer.boxes : nullptr, regions);
    if (inspectorOn) inspector.draw(stats, f.frameMs);
    count(1, true);
    if (bands) {
        ui.end();
        layer.paintBands(ui, window.pixelsBgr());
    } else {
        ui.render(f.w, f.h, regions);
    }
    count(1, false);
    inspector.afterFrame();
}

bool GlRenderer::Impl::layerReady(Frame& f) {
    const int w = f.w, h = f.h;
    if (!layer.resize(w, h, f.cpu)) return false;
    const bool whole = inspectorOn || !layer.changes(list, ui, stats.atlasBuilds);
    if (!whole && layer.dirty.empty()) return true;
    if (whole) layer.hold(list, ui, stats.atlasBuilds);
    layer.cover(inspectorOn);
    if (f.cpu) {  // the bands cleared and painted where they changed: all of them when whole
        if (whole) layer.dirty.assign(1, UiRect{0, 0, float(w), float(h)});
        layer.placeSquares();
    } else {
        gl::BindFramebuffer(GL_FRAMEBUFFER, layer.fbo);
        gl::ClearColor(0, 0, 0, 0);
        if (whole) {
            gl::Disable(GL_SCISSOR_TEST);
            gl::Clear(GL_COLOR_BUFFER_BIT);
        } else {
            gl::Enable(GL_SCISSOR_TEST);
            for (const UiRect& r : layer.dirty) {
                gl::Scissor(GLint(r.x), GLint(float(h) - r.y - r.h), GLsizei(r.w), GLsizei(r.h));
                gl::Clear(GL_COLOR_BUFFER_BIT);
            }
            gl::Disable(GL_SCISSOR_TEST);
        }
    }
    paintUi(f, whole ? nullptr : &layer.dirty, f.cpu);
    layer.valid = !inspectorOn;  // the inspector follows the pointer: painted every frame
    stats.uiPainted = true;
    lap(f, stats.uiMs);
    return true;
}

bool GlRenderer::Impl::finishOnCpu(const Frame& f, UiLayer* over) {
    // The scene is read back a band of rows at a time, each band's part of the window written
    // before the next is read: a band is kept instead of the whole scene (233 KB, not 1.7 MB,
    // at 1280x720 and scale 0.7).
    constexpr int kBandRows = 64;
    Window::Pixels px;
    if (!window.lockPixels(px)) return false;
    scenePixels.resize(size_t(f.sw) * size_t(std::min(f.sh, kBandRows + 1)) * 4);
    FrameCompose& c = compose;
    c.scene = scenePixels.data(), c.sceneW = f.sw, c.sceneH = f.sh;
    c.squares = over && !over->squares.empty() ? over->squares.data() : nullptr;
    c.slots = over ? over->slots.data() : nullptr;
    c.tile = UiLayer::kTile;
    c.dest = px.data, c.w = f.w, c.h = f.h, c.pitch = px.pitch, c.bgr = px.bgr;
    c.prepare();
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    int done = f.h;  // window rows [done, h) written
    for (int g0 = 0; g0 < f.sh && done > 0; g0 += kBandRows) {
        const int g1 = std::min(f.sh, g0 + kBandRows + 1);  // and the next band's first row, which rows blend with
        gl::ReadPixels(0, g0, f.sw, g1 - g0, GL_RGBA, GL_UNSIGNED_BYTE, scenePixels.data());
        c.sceneFirstRow = g0;
        const int from = g1 == f.sh ? 0 : c.rowsWithin(g1);
        composeThreads.run(c, from, done);
        done = from;
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    window.unlockPixels();
    return true;
}

void GlRenderer::Impl::present(Frame& f) {
    const int w = f.w, h = f.h;
    const bool noUi = list.cmds.empty() && !inspectorOn;
    if (!f.scaled) {
        if (!noUi) {
            const bool layered = layerReady(f);
            gl::BindFramebuffer(GL_FRAMEBUFFER, window.framebuffer());
            if (!layered || !layer.blendOver()) {
                paintUi(f, nullptr, false);
                stats.uiPainted = true;
            }
        }
    } else if (noUi) {
        if (!f.cpu || !finishOnCpu(f, nullptr)) {
            gl::BindFramebuffer(GL_FRAMEBUFFER, window.framebuffer());
            target.upscale(w, h, nullptr);
        }
    } else if (layerReady(f)) {
        if (!f.cpu || !finishOnCpu(f, &layer)) {  // (mid-resize a banded layer cannot be laid over: the scene alone)
            gl::BindFramebuffer(GL_FRAMEBUFFER, window.framebuffer());
            target.upscale(w, h, layer.banded ? nullptr : &layer);
        }
    } else {
        gl::BindFramebuffer(GL_FRAMEBUFFER, window.framebuffer());
        target.upscale(w, h, nullptr);
        paintUi(f, nullptr, false);
        stats.uiPainted = true;
    }
}

void GlRenderer::Impl::readFragments() {
    GLuint n[2] = {};
    gl::GetQueryObjectuiv(queries[0], GL_QUERY_RESULT, &n[0]);
    if (stats.uiPainted) gl::GetQueryObjectuiv(queries[1], GL_QUERY_RESULT, &n[1]);
    stats.sceneFragments = int(n[0]);
    stats.uiFragments = int(n[1]);
}

void GlRenderer::setPhaseTiming(bool on) { impl_->phaseTiming = on; }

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
    return impl_->ui.measure(text, px, wrapWidth);  // a new character rebuilds the atlas first
}

int GlRenderer::missingGlyphs(std::string_view text) const { return impl_->ready ? impl_->ui.missingGlyphs(text) : int(text.size()); }

const RenderStats& GlRenderer::stats() const { return impl_->stats; }
const UiDrawList& GlRenderer::lastUi() const { return impl_->list; }

}  // namespace rt
