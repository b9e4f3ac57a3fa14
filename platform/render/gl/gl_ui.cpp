// UI painting through Dear ImGui draw lists, the glyph atlas and the ImGui GL renderer.
#include "platform/render/gl/gl_ui.h"

#include <SDL.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl/font_file.h"
#include "platform/render/gl/gl_util.h"
#include "platform/render/glyphs.h"

namespace rt {

namespace {

// Atlas sizes in pixels: text is drawn from the smallest at least as large as asked, else from
// the largest scaled up (titles of 64 px by a third). Two sizes keep the atlas and its baked
// outlines at 2 MB each; each further size of 64 px would double that.
const float kFontSizes[] = {20, 44};
const float kLineHeight = 1.2f;  // line spacing in font sizes, as the canvas estimates it

const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aCol;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vCol;
void main() {
    vUv = aUv;
    vCol = aCol;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Outlines come from a texture of their own on unit 1, told apart by u shifted by kOutlineU:
// text and its outline then draw as one command. Switching the texture between draws would
// make the software rasterizer store another 64 KB copy of its shading state for the frame.
const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vCol;
uniform sampler2D uTex;
uniform sampler2D uOutline;
uniform float uOutlineFrom;  // u from which the outline texture is read, shifted back; past any u where it is not bound
out vec4 oColor;
void main() {
    oColor = vCol * (vUv.x >= uOutlineFrom ? texture(uOutline, vec2(vUv.x - 2.0, vUv.y)) : texture(uTex, vUv));
}
)";
constexpr float kOutlineU = 2;  // added to an outline quad's u; glyph and white-texel u stay within 0..1

ImU32 toU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

bool isCjk(uint32_t c) { return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef); }
// Punctuation that never starts a line (，。！：） ...) or never ends one (（《 ...).
bool noLineStart(uint32_t c) {
    switch (c) {
    case 0x3001: case 0x3002: case 0xff0c: case 0xff0e: case 0xff01: case 0xff1f: case 0xff1a: case 0xff1b:
    case 0xff09: case 0x300b: case 0x300d: case 0x300f: case 0x3011: case 0x201d: case 0x2019: case 0x2026:
    case ',': case '.': case '!': case '?': case ':': case ';': case ')':
        return true;
    default:
        return false;
    }
}
bool noLineEnd(uint32_t c) { return c == 0xff08 || c == 0x300a || c == 0x300c || c == 0x300e || c == 0x3010 || c == 0x201c || c == 0x2018 || c == '('; }

GLuint texId(ImTextureID t) { return GLuint(reinterpret_cast<intptr_t>(t)); }

// Flat colour shapes go in draw commands of their own under this id (no GL name is this large).
const ImTextureID kFlat = reinterpret_cast<ImTextureID>(intptr_t(1) << 40);

}  // namespace

bool UiPainter::init(SDL_Window* window, void* glContext, std::string& err) {
    IMGUI_CHECKVERSION();
    std::unique_ptr<AtlasPixels> made = takePreparedAtlas();
    if (made && made->atlas) {
        ownAtlas_ = made->atlas;  // built on the worker: the context shares it, this painter owns it
        made->atlas = nullptr;
    }
    ImGui::CreateContext(ownAtlas_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the inspector's layout is not worth a file in the working folder
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGui::StyleColorsDark();
    imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window, glContext);

    program_ = glu::program(kVs, kFs, err);
    if (!program_) return false;
    uProj_ = gl::GetUniformLocation(program_, "uProj");
    uTex_ = gl::GetUniformLocation(program_, "uTex");
    uOutline_ = gl::GetUniformLocation(program_, "uOutline");
    uOutlineFrom_ = gl::GetUniformLocation(program_, "uOutlineFrom");
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::GenBuffers(1, &ibo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::EnableVertexAttribArray(0);
    gl::EnableVertexAttribArray(1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    gl::BindVertexArray(0);


    int files = 0;
    if (made) {
        files = made->files;
        if (!useAtlas(*made, err)) return false;
    } else {
        files = scanGlyphs(Engine::contentDir());
        if (!buildAtlas(err)) return false;
    }
    Log::info("glyph atlas: " + std::to_string(Glyphs::count()) + " characters from " + std::to_string(files) + " content files, " +
              std::to_string(atlasW_) + "x" + std::to_string(atlasH_) + " pixels");
    lines_.reserve(32);
    fan_.reserve(256);
    ready_ = true;
    return true;
}

void UiPainter::shutdown() {
    if (!ImGui::GetCurrentContext()) return;
    if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
    imguiSdl_ = false;
    ImGui::DestroyContext();
    if (ownAtlas_) IM_DELETE(ownAtlas_);
    ownAtlas_ = nullptr;
    ready_ = false;
}

namespace {

// The font file (a collection whose first font is the regular weight), mapped for the length
// of an atlas build only.
struct FontFile {
    unsigned char* data = nullptr;
    size_t size = 0;
    FontFile() {
        std::string p = findFontFile();
        int fd = p.empty() ? -1 : ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* m = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                data = static_cast<unsigned char*>(m);
                size = size_t(st.st_size);
            }
        }
        ::close(fd);
    }
    ~FontFile() {
        if (data) ::munmap(data, size);
    }
};


// A one-channel coverage texture (glyphs, their outlines), made on first use: coverage in red,
// sampled as white with that alpha. Bilinear only: text is drawn from an atlas size at most
// twice as large, and trilinear sampling costs a software rasterizer twice as much on every UI
// pixel.
void uploadCoverage(GLuint& tex, const unsigned char* px, int w, int h) {
    if (!tex) gl::GenTextures(1, &tex);
    gl::BindTexture(GL_TEXTURE_2D, tex);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, px);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
}  // namespace

// The CPU half of an atlas build (no GL, no ImGui context): the fonts at every size rasterised
// into `atlas`, and the outline of each glyph baked beside it. The glyph set must hold still.
std::unique_ptr<UiPainter::AtlasPixels> UiPainter::makeAtlas(ImFontAtlas* atlas) {
    auto out = std::make_unique<AtlasPixels>();
    FontFile font;
    out->fontMissing = !font.data;
    atlas->Clear();
    // ImGui here keeps 16-bit characters: the atlas covers the basic multilingual plane.
    for (auto [a, b] : Glyphs::ranges(0xffff)) {
        out->ranges.push_back((unsigned short)a);
        out->ranges.push_back((unsigned short)b);
    }
    out->ranges.push_back(0);
    // Room around each glyph for its baked outline (the largest size's radius each way, two
    // neighbours' outlines never meeting) plus one texel for bilinear sampling.
    int widest = 1;
    for (float size : kFontSizes) widest = std::max(widest, outlineRadius(size));
    atlas->TexGlyphPadding = 2 * widest + 1;
    // Only as tall as the glyphs packed: rounded up to a power of two, the atlas and its
    // outlines were each twice the pixels they hold.
    atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    if (font.data) {
        // The mapped file itself, read in place for every size: ImGui would copy the 5 MB font
        // for each size it does not own, so it is told it owns it, and then that it does not
        // (it never frees it; the mapping goes when the build is done). Only the pages of the
        // glyphs built are read in.
        for (float size : kFontSizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = true;
            cfg.FontNo = 0;
            cfg.OversampleH = size < 24 ? 2 : 1;
            cfg.OversampleV = 1;
            cfg.PixelSnapH = false;
            ImFont* f = atlas->AddFontFromMemoryTTF(font.data, int(font.size), size, &cfg, out->ranges.data());
            if (f) out->fonts.push_back(f);
        }
        for (int i = 0; i < atlas->ConfigData.Size; ++i)
            if (atlas->ConfigData[i].FontData == font.data) atlas->ConfigData[i].FontDataOwnedByAtlas = false;
    }
    if (out->fonts.empty()) out->fonts.push_back(atlas->AddFontDefault());
    out->built = atlas->Build();
    // The atlas keeps a copy of the 5 MB font per size until told otherwise; built, it needs none,
    // and nothing may point into the mapping once it is gone.
    atlas->ClearInputData();
    if (!out->built) return out;
    unsigned char* px = nullptr;
    atlas->GetTexDataAsAlpha8(&px, &out->w, &out->h);
    out->outlines = bakeOutlines(px, out->w, out->h, out->fonts);
    out->version = Glyphs::version();
    return out;
}

bool UiPainter::buildAtlas(std::string& err) {
    std::unique_ptr<AtlasPixels> made = makeAtlas(ImGui::GetIO().Fonts);
    return useAtlas(*made, err);
}

// The GL half: both coverage textures uploaded, the atlas's pixels let go.
bool UiPainter::useAtlas(AtlasPixels& made, std::string& err) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (made.fontMissing && !fontMissingLogged_) {
        Log::error(std::string("font missing: fontconfig finds no \"") + kUiFontFamily + "\" (fonts-wqy-microhei); text will not show");
        fontMissingLogged_ = true;
    }
    ranges_ = std::move(made.ranges);
    fonts_ = std::move(made.fonts);
    if (!made.built) {
        err = "glyph atlas does not build";
        return false;
    }
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsAlpha8(&px, &w, &h);
    uploadCoverage(fontTexture_, px, w, h);
    atlas->SetTexID(reinterpret_cast<ImTextureID>(intptr_t(fontTexture_)));
    uploadCoverage(outlineTexture_, made.outlines.data(), w, h);
    outlineTexW_ = w;
    outlineTexH_ = h;
    atlasW_ = w;
    atlasH_ = h;
    atlas->ClearTexData();
    std::vector<unsigned char>().swap(made.outlines);
    ::malloc_trim(0);  // the glyph rasterizer's scratch memory goes back to the system
    ImGui::GetIO().FontDefault = fonts_.front();
    atlasVersion_ = made.version;
    ++atlasBuilds_;
    return true;
}

int UiPainter::scanGlyphs(const std::string& contentDir, const std::string& language) {
    Glyphs::addBasic(language != "en");
    return Glyphs::addContentFolder(contentDir, language);
}

namespace {

struct Preparing {
    std::mutex m;
    std::future<std::unique_ptr<UiPainter::AtlasPixels>> atlas;
};
Preparing& preparing() {
    static Preparing* p = new Preparing;  // never destroyed: a worker may finish during exit
    return *p;
}

}  // namespace

void UiPainter::prepareAtlas(const std::string& contentDir, const std::string& language) {
    std::lock_guard lock(preparing().m);
    if (preparing().atlas.valid()) return;
    preparing().atlas = std::async(std::launch::async, [contentDir, language] {
        const int files = scanGlyphs(contentDir, language);
        ImFontAtlas* atlas = IM_NEW(ImFontAtlas)();
        std::unique_ptr<AtlasPixels> made = makeAtlas(atlas);
        made->atlas = atlas;
        made->files = files;
        return made;
    });
}

std::unique_ptr<UiPainter::AtlasPixels> UiPainter::takePreparedAtlas() {
    std::future<std::unique_ptr<AtlasPixels>> f;
    {
        std::lock_guard lock(preparing().m);
        f = std::move(preparing().atlas);
    }
    return f.valid() ? f.get() : nullptr;
}

int UiPainter::outlineRadius(float fontSize) { return std::clamp(int(fontSize / 20.0f + 0.5f), 1, kOutlineMax); }

std::vector<unsigned char> UiPainter::bakeOutlines(const unsigned char* src, int w, int h, const std::vector<ImFont*>& fonts) {
    // The outline of each glyph as the eight offset copies would draw it, baked once: an outlined
    // text then costs two layers of pixels instead of nine.
    std::vector<unsigned char> out(src, src + size_t(w) * size_t(h));
    for (ImFont* f : fonts) {
        const int r = outlineRadius(f->FontSize), d = std::max(1, int(float(r) * 0.71f + 0.5f));
        const int ox[8] = {-r, r, 0, 0, -d, d, -d, d}, oy[8] = {0, 0, -r, r, -d, -d, d, d};
        for (const ImFontGlyph& g : f->Glyphs) {
            if (!g.Visible) continue;
            int gx0 = int(g.U0 * float(w) + 0.5f), gy0 = int(g.V0 * float(h) + 0.5f);
            int gx1 = int(g.U1 * float(w) + 0.5f), gy1 = int(g.V1 * float(h) + 0.5f);
            auto at = [&](int x, int y) -> unsigned char {
                // Only this glyph's own pixels: a neighbour never leaks into its outline.
                return x >= gx0 && x < gx1 && y >= gy0 && y < gy1 ? src[size_t(y) * size_t(w) + size_t(x)] : 0;
            };
            for (int y = std::max(0, gy0 - r); y < std::min(h, gy1 + r); ++y)
                for (int x = std::max(0, gx0 - r); x < std::min(w, gx1 + r); ++x) {
                    unsigned char v = at(x, y);
                    for (int k = 0; k < 8; ++k) v = std::max(v, at(x + ox[k], y + oy[k]));
                    out[size_t(y) * size_t(w) + size_t(x)] = v;
                }
        }
    }
    return out;
}

void UiPainter::addOutline(ImDrawList& dl, ImFont* font, float size, ImVec2 pos, ImU32 col, const char* b, const char* e) {
    // Glyph quads grown by the baked radius, laid out as ImGui lays out the text itself.
    const float scale = size / font->FontSize;
    const float r = float(outlineRadius(font->FontSize));
    const float du = r / float(outlineTexW_), dv = r / float(outlineTexH_), grow = r * scale;
    float x = std::floor(pos.x), y = std::floor(pos.y);
    dl.PushTextureID(reinterpret_cast<ImTextureID>(intptr_t(fontTexture_)));  // with the text: one command
    std::string_view sv(b, size_t(e - b));
    for (size_t i = 0; i < sv.size();) {
        uint32_t cp = 0;
        if (!Glyphs::decode(sv, i, cp)) cp = 0xfffd;
        if (cp < 0x20) continue;
        const ImFontGlyph* g = font->FindGlyph(ImWchar(cp <= 0xffff ? cp : 0xfffd));
        if (!g) continue;
        if (g->Visible) {
            dl.PrimReserve(6, 4);
            dl.PrimRectUV(ImVec2(x + g->X0 * scale - grow, y + g->Y0 * scale - grow), ImVec2(x + g->X1 * scale + grow, y + g->Y1 * scale + grow),
                          ImVec2(g->U0 - du + kOutlineU, g->V0 - dv), ImVec2(g->U1 + du + kOutlineU, g->V1 + dv), col);
        }
        x += g->AdvanceX * scale;
    }
    dl.PopTextureID();
}

ImFont* UiPainter::fontFor(float size) const {
    for (ImFont* f : fonts_)
        if (f->FontSize >= size * 0.95f) return f;
    return fonts_.back();
}

// Adds a text's characters to the glyph set, those met for the first time also to `fresh`
// (named in the log: content can list them). Malformed bytes and characters past the basic
// plane are drawn as the replacement character, which comes in with them.
static void noteGlyphs(std::string_view text, std::string& fresh) {
    bool replaced = false;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        uint32_t cp = 0;
        if (!Glyphs::decode(text, i, cp) || cp > 0xffff) replaced = true;
        else if (cp >= 0x20 && !Glyphs::has(cp) && fresh.size() < 64) fresh.append(text, at, i - at);
    }
    Glyphs::add(text);
    if (replaced) Glyphs::addRange(0xfffd, 0xfffd);
}

void UiPainter::prepare(const UiDrawList& list) {
    std::string fresh;
    for (const UiDrawCmd& c : list.cmds)
        if (c.kind == UiDrawCmd::Kind::Text) noteGlyphs(c.text, fresh);
    refreshAtlas(fresh);
}

void UiPainter::refreshAtlas(const std::string& fresh) {
    if (Glyphs::version() != atlasVersion_) {
        std::string err;
        if (!buildAtlas(err)) Log::error(err);
        else Log::info("glyph atlas rebuilt for new characters \"" + fresh + "\" (" + std::to_string(Glyphs::count()) + " in all)");
    }
}

void UiPainter::newFrame(int width, int height, float dt) {
    // Our own frame set-up rather than the SDL backend's, which polls the OS mouse: events
    // injected by tests and the driver, and windows without focus, must work the same.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width), float(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    io.MousePos = mouseIn_ ? ImVec2(mouseX_, mouseY_) : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int b = 0; b < 3; ++b) {
        io.MouseDown[b] = mouseDown_[b] || mousePressed_[b];  // a click between two frames still counts
        mousePressed_[b] = false;
    }
    io.MouseWheel = wheel_;
    wheel_ = 0;
    ImGui::NewFrame();
}

void UiPainter::paint(const UiDrawList& list, const std::vector<UiRect>* boxes, const std::vector<UiRect>* regions) {
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    auto meets = [](const UiRect& a, const UiRect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; };
    for (size_t i = 0; i < list.cmds.size(); ++i) {
        const UiDrawCmd& c = list.cmds[i];
        if (regions && boxes && i < boxes->size()) {  // only what falls in a region painted again
            bool in = false;
            for (const UiRect& r : *regions) in = in || meets((*boxes)[i], r);
            if (!in) continue;
        }
        bool clipped = c.clip.w > 0 && c.clip.h > 0;
        if (clipped) dl.PushClipRect(ImVec2(c.clip.x, c.clip.y), ImVec2(c.clip.x + c.clip.w, c.clip.y + c.clip.h), true);
        if (c.kind == UiDrawCmd::Kind::Text) paintText(dl, c);
        else paintImage(dl, c);
        if (clipped) dl.PopClipRect();
    }
}

void UiPainter::paintImage(ImDrawList& dl, const UiDrawCmd& c) {
    if (c.color.a <= 0.0f || c.rect.w <= 0 || c.rect.h <= 0) return;
    float fill = clamp01(c.fillAmount);
    if (c.fill != FillKind::None && fill <= 0) return;
    ImTextureID tex = nullptr;
    if (c.kind == UiDrawCmd::Kind::Image && c.texture) {
        GLuint id = glu::texture(*c.texture);
        if (id) tex = reinterpret_cast<ImTextureID>(intptr_t(id));
    }
    ImU32 col = toU32(c.color);
    float x0 = c.rect.x, y0 = c.rect.y, x1 = c.rect.x + c.rect.w, y1 = c.rect.y + c.rect.h;
    ImVec2 uv0(c.uv0.x, c.uv0.y), uv1(c.uv1.x, c.uv1.y);

    if (c.fill == FillKind::Radial360 && fill < 1.0f) {
        // A fan from the centre, from the origin side (bottom, right, top, left) in the chosen
        // direction, clipped to the rectangle: the points run along its edges, corners included.
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = c.rect.w * 0.5f, hh = c.rect.h * 0.5f;
        float dir = c.fillClockwise ? 1.0f : -1.0f;  // screen y runs down: growing angles turn clockwise
        static const float kOrigin[4] = {kPi * 0.5f, 0.0f, -kPi * 0.5f, kPi};
        float start = kOrigin[c.fillOrigin & 3], sweep = fill * 2 * kPi;
        fan_.clear();
        auto edgePoint = [&](float a) {
            float dx = std::cos(start + dir * a), dy = std::sin(start + dir * a);
            float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : FLT_MAX, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : FLT_MAX);
            fan_.push_back(cx + dx * t);
            fan_.push_back(cy + dy * t);
        };
        // Corner angles measured the same way, so the outline turns exactly at the corners.
        float corners[4];
        int nc = 0;
        for (float sx : {1.0f, -1.0f})
            for (float sy : {1.0f, -1.0f}) {
                float a = std::atan2(sy * hh, sx * hw) - start;
                a *= dir;
                while (a < 0) a += 2 * kPi;
                while (a >= 2 * kPi) a -= 2 * kPi;
                corners[nc++] = a;
            }
        std::sort(corners, corners + 4);
        const int steps = std::max(2, int(std::ceil(fill * 48)));
        int ci = 0;
        for (int s = 0; s <= steps; ++s) {
            float a = sweep * float(s) / float(steps);
            while (ci < 4 && corners[ci] < a) edgePoint(corners[ci++]);
            edgePoint(a);
        }
        ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        auto uvAt = [&](float x, float y) {
            if (!tex) return white;
            return ImVec2(uv0.x + (uv1.x - uv0.x) * (x - x0) / c.rect.w, uv0.y + (uv1.y - uv0.y) * (y - y0) / c.rect.h);
        };
        int n = int(fan_.size() / 2);
        if (n < 2) return;
        dl.PushTextureID(tex ? tex : kFlat);
        dl.PrimReserve((n - 1) * 3, n + 1);
        ImDrawIdx base = ImDrawIdx(dl._VtxCurrentIdx);
        dl.PrimWriteVtx(ImVec2(cx, cy), uvAt(cx, cy), col);
        for (int i = 0; i < n; ++i) dl.PrimWriteVtx(ImVec2(fan_[i * 2], fan_[i * 2 + 1]), uvAt(fan_[i * 2], fan_[i * 2 + 1]), col);
        for (int i = 0; i + 1 < n; ++i) {
            dl.PrimWriteIdx(base);
            dl.PrimWriteIdx(ImDrawIdx(base + 1 + i));
            dl.PrimWriteIdx(ImDrawIdx(base + 2 + i));
        }
        dl.PopTextureID();
        return;
    }
    if (c.fill == FillKind::Horizontal && fill < 1.0f) {
        float w = c.rect.w * fill, du = (uv1.x - uv0.x) * fill;
        if (c.fillFromEnd) { x0 = x1 - w; uv0.x = uv1.x - du; }
        else { x1 = x0 + w; uv1.x = uv0.x + du; }
    } else if (c.fill == FillKind::Vertical && fill < 1.0f) {
        float h = c.rect.h * fill, dv = (uv1.y - uv0.y) * fill;
        if (c.fillFromEnd) { y1 = y0 + h; uv1.y = uv0.y + dv; }  // from the top
        else { y0 = y1 - h; uv0.y = uv1.y - dv; }                // from the bottom
    }
    float rounding = std::min(c.rounding, std::min(x1 - x0, y1 - y0) * 0.5f);
    if (tex) {
        if (rounding > 0) dl.AddImageRounded(tex, ImVec2(x0, y0), ImVec2(x1, y1), uv0, uv1, col, rounding);
        else dl.AddImage(tex, ImVec2(x0, y0), ImVec2(x1, y1), uv0, uv1, col);
    } else {
        dl.PushTextureID(kFlat);
        dl.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), col, rounding);
        dl.PopTextureID();
    }
}

void UiPainter::layout(ImFont* font, float size, std::string_view sv, float wrap) {
    // Lines: break at newlines, and when wrapping at spaces and between CJK characters
    // (never before ，。！ and the like, never after （《).
    const float scale = size / font->FontSize;
    auto advance = [&](uint32_t cp) { return font->GetCharAdvance(ImWchar(cp <= 0xffff ? cp : 0xfffd)) * scale; };
    lines_.clear();
    const char* s = sv.data();
    const char* end = s + sv.size();
    const char* lineStart = s;
    const char* lastBreak = nullptr;
    float width = 0, widthAtBreak = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < sv.size();) {
        const char* here = s + i;
        uint32_t cp = 0;
        if (!Glyphs::decode(sv, i, cp)) cp = 0xfffd;
        if (cp == '\n') {
            lines_.push_back({lineStart, here, width});
            lineStart = s + i;
            lastBreak = nullptr;
            width = 0;
            prev = 0;
            continue;
        }
        if (here != lineStart && (prev == ' ' || ((isCjk(cp) || isCjk(prev)) && !noLineStart(cp) && !noLineEnd(prev)))) {
            lastBreak = here;
            widthAtBreak = width;
        }
        float adv = advance(cp);
        if (width + adv > wrap && here != lineStart && cp != ' ') {
            const char* cut = lastBreak ? lastBreak : here;
            float cutWidth = lastBreak ? widthAtBreak : width;
            const char* trimmed = cut;
            while (trimmed > lineStart && trimmed[-1] == ' ') {
                --trimmed;
                cutWidth -= advance(' ');
            }
            lines_.push_back({lineStart, trimmed, cutWidth});
            lineStart = cut;
            while (lineStart < here && *lineStart == ' ') ++lineStart;
            // Measure the carried-over part again, from the new line start up to here.
            width = 0;
            for (size_t k = size_t(lineStart - s); k < size_t(here - s);) {
                uint32_t q = 0;
                if (!Glyphs::decode(sv, k, q)) q = 0xfffd;
                width += advance(q);
            }
            lastBreak = nullptr;
        }
        width += adv;
        prev = cp;
    }
    lines_.push_back({lineStart, end, width});
}

Vec2 UiPainter::measure(std::string_view text, float size, float wrapWidth) {
    if (text.empty() || size <= 0 || fonts_.empty()) return {0, 0};
    // Measured with the glyphs it will be drawn with: a label fitted to its box keeps the size
    // found (a language switch brings in the other table's characters here).
    std::string fresh;
    noteGlyphs(text, fresh);
    refreshAtlas(fresh);
    layout(fontFor(size), size, text, wrapWidth > 0 ? wrapWidth : FLT_MAX);
    float w = 0;
    for (const Line& l : lines_) w = std::max(w, l.width);
    return {w, size * kLineHeight * float(lines_.size())};
}

bool UiPainter::overWindow(float x, float y) const {
    ImGuiContext* ctx = ImGui::GetCurrentContext();
    if (!ctx) return false;
    ImGuiContext& g = *ctx;
    for (ImGuiWindow* w : g.Windows)
        if (w->WasActive && !w->Hidden && !(w->Flags & ImGuiWindowFlags_NoInputs) && w->Rect().Contains(ImVec2(x, y))) return true;
    return false;
}

int UiPainter::missingGlyphs(std::string_view text) const {
    int missing = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        if (!Glyphs::decode(text, i, cp)) {
            ++missing;
            continue;
        }
        if (cp < 0x20) continue;
        for (ImFont* f : fonts_)
            if (cp > 0xffff || !f->FindGlyphNoFallback(ImWchar(cp))) {
                ++missing;
                break;
            }
    }
    return missing;
}

void UiPainter::paintText(ImDrawList& dl, const UiDrawCmd& c) {
    if (c.text.empty() || c.color.a <= 0 || c.fontSize <= 0) return;
    ImFont* font = fontFor(c.fontSize);
    const float size = c.fontSize;
    layout(font, size, c.text, c.wrap && c.rect.w > 0 ? c.rect.w : FLT_MAX);

    const float lineH = size * kLineHeight;
    const float total = lineH * float(lines_.size());
    float y = c.rect.y;
    if (c.valign == TextVAlign::Middle) y = c.rect.y + (c.rect.h - total) * 0.5f;
    else if (c.valign == TextVAlign::Bottom) y = c.rect.y + c.rect.h - total;
    y += (lineH - size) * 0.5f;
    ImU32 col = toU32(c.color), outline = toU32(c.outlineColor);
    const float ow = c.outlineWidth;
    for (const Line& ln : lines_) {
        float x = c.rect.x;
        if (c.align == TextAlign::Center) x = c.rect.x + (c.rect.w - ln.width) * 0.5f;
        else if (c.align == TextAlign::Right) x = c.rect.x + c.rect.w - ln.width;
        if (c.outline && ow > 0 && c.outlineColor.a > 0) {
            // An outline that reads over any 3D background: the baked one (the text's eight offset
            // copies, made once) and, when a wider one is asked for, it again at eight offsets.
            float baked = float(outlineRadius(font->FontSize)) * size / font->FontSize;
            if (ow <= baked * 1.3f || !outlineTexture_) {
                if (outlineTexture_) addOutline(dl, font, size, ImVec2(x, y), outline, ln.begin, ln.end);
            } else {
                float k = ow - baked;
                static const float d[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
                for (auto& o : d) addOutline(dl, font, size, ImVec2(x + o[0] * k, y + o[1] * k), outline, ln.begin, ln.end);
            }
        }
        dl.AddText(font, size, ImVec2(x, y), col, ln.begin, ln.end);
        y += lineH;
    }
}

void UiPainter::render(int width, int height, const std::vector<UiRect>* regions) {
    end();
    renderDrawData(ImGui::GetDrawData(), width, height, regions, 0, height);
}

void UiPainter::end() { ImGui::Render(); }

void UiPainter::renderRows(int width, int height, int top, int rows, const std::vector<UiRect>& regions) {
    renderDrawData(ImGui::GetDrawData(), width, height, &regions, top, rows);
}

void UiPainter::renderDrawData(ImDrawData* d, int fbW, int fbH, const std::vector<UiRect>* regions, int top, int rows) {
    if (!d || d->CmdListsCount == 0 || fbW <= 0 || fbH <= 0 || rows <= 0) return;
    // The framebuffer's rows are window rows top..top+rows; GL counts rows from the bottom.
    const int base = top + rows - fbH;
    gl::Viewport(0, base, fbW, fbH);
    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_SCISSOR_TEST);
    float l = d->DisplayPos.x, r = d->DisplayPos.x + d->DisplaySize.x;
    float t = d->DisplayPos.y, b = d->DisplayPos.y + d->DisplaySize.y;
    const float proj[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(uProj_, 1, GL_FALSE, proj);
    gl::Uniform1i(uTex_, 0);
    gl::Uniform1i(uOutline_, 1);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, outlineTexture_);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    ImVec2 scale(fbW / std::max(1.0f, d->DisplaySize.x), fbH / std::max(1.0f, d->DisplaySize.y));
    GLuint bound = ~0u;
    const UiRect whole{0, 0, float(fbW), float(fbH)};
    const size_t passes = regions ? regions->size() : 1;
    for (int n = 0; n < d->CmdListsCount; ++n) {
        const ImDrawList* cl = d->CmdLists[n];
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(cl->VtxBuffer.Size * sizeof(ImDrawVert)), cl->VtxBuffer.Data, GL_STREAM_DRAW);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cl->IdxBuffer.Size * sizeof(ImDrawIdx)), cl->IdxBuffer.Data, GL_STREAM_DRAW);
        // One pass over the list per region, each draw clipped to its own rectangle and the region's:
        // the rasterizer drops what falls outside before shading it. Commands that follow one
        // another with one texture and one rectangle go down as one draw.
        for (size_t pass = 0; pass < passes; ++pass) {
            const UiRect& g = regions ? (*regions)[pass] : whole;
            struct {
                GLint x = 0, y = 0;
                GLsizei w = 0, h = 0;
                GLuint tex = 0;
                unsigned first = 0, count = 0, vtx = 0;
            } run;
            auto draw = [&] {
                if (!run.count) return;
                gl::Scissor(run.x, run.y, run.w, run.h);
                if (run.tex != bound) {
                    gl::BindTexture(GL_TEXTURE_2D, run.tex);
                    gl::Uniform1f(uOutlineFrom_, run.tex == fontTexture_ ? kOutlineU - 0.5f : FLT_MAX);
                    bound = run.tex;
                }
                gl::DrawElementsBaseVertex(GL_TRIANGLES, GLsizei(run.count), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                           reinterpret_cast<void*>(size_t(run.first) * sizeof(ImDrawIdx)), GLint(run.vtx));
                run.count = 0;
            };
            for (const ImDrawCmd& cmd : cl->CmdBuffer) {
                if (cmd.UserCallback) continue;
                float cx0 = std::max((cmd.ClipRect.x - l) * scale.x, g.x), cy0 = std::max({(cmd.ClipRect.y - t) * scale.y, g.y, float(top)});
                float cx1 = std::min((cmd.ClipRect.z - l) * scale.x, g.x + g.w);
                float cy1 = std::min({(cmd.ClipRect.w - t) * scale.y, g.y + g.h, float(top + rows)});
                if (cx1 <= cx0 || cy1 <= cy0) continue;
                const GLint x = GLint(cx0), y = GLint(float(fbH) - cy1) + base;
                const GLsizei w = GLsizei(cx1 - cx0), h = GLsizei(cy1 - cy0);
                // Flat shapes sample the atlas's white texel: one program and one texture kind
                // fewer for the software rasterizer to compile and keep (about 1 MB), at a texel
                // fetch per pixel — few now that the layer is painted again only where it changed.
                const GLuint tex = cmd.TextureId == kFlat ? fontTexture_ : texId(cmd.TextureId);
                if (run.count && tex == run.tex && x == run.x && y == run.y && w == run.w && h == run.h && cmd.VtxOffset == run.vtx &&
                    cmd.IdxOffset == run.first + run.count) {
                    run.count += cmd.ElemCount;
                    continue;
                }
                draw();
                run.x = x, run.y = y, run.w = w, run.h = h, run.tex = tex;
                run.first = cmd.IdxOffset, run.count = cmd.ElemCount, run.vtx = cmd.VtxOffset;
            }
            draw();
        }
    }
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

bool UiPainter::handleEvent(const SDL_Event& e, bool inspectorVisible) {
    if (!ready_) return false;
    // The pointer is followed even while the inspector is hidden, so it opens where the mouse is.
    auto button = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; };
    switch (e.type) {
    case SDL_MOUSEMOTION:
        mouseX_ = float(e.motion.x);
        mouseY_ = float(e.motion.y);
        mouseIn_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseX_ = float(e.button.x);
        mouseY_ = float(e.button.y);
        mouseIn_ = true;
        if (int b = button(e.button.button); b >= 0) {
            mouseDown_[b] = e.type == SDL_MOUSEBUTTONDOWN;
            if (mouseDown_[b]) mousePressed_[b] = true;
        }
        break;
    case SDL_MOUSEWHEEL:
        wheel_ += float(e.wheel.y);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseIn_ = false;
        break;
    default:
        break;
    }
    if (!inspectorVisible) return false;
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT) ImGui_ImplSDL2_ProcessEvent(&e);
    ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEWHEEL:
        // What the last frame's windows covered: ImGui tells after a frame with the pointer there.
        return io.WantCaptureMouse || ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow) || overWindow(mouseX_, mouseY_);
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONUP:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

}  // namespace rt
