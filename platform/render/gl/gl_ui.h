// Paints the UI draw list through Dear ImGui draw lists (text with outline and wrapping, images
// with horizontal, vertical and radial fills, rounded panels), owns the glyph atlas built from
// the game's strings, and renders ImGui's draw data with our own GL program. Private to the backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/ui/draw_list.h"

struct ImFont;
struct ImFontAtlas;
struct ImVec2;
struct ImDrawData;
struct ImDrawList;
struct SDL_Window;
union SDL_Event;

namespace rt {

class UiPainter {
public:
    bool init(SDL_Window* window, void* glContext, std::string& err);
    // Starts making the glyph atlas (the content's characters at every size and their outlines)
    // on a worker, so that it overlaps the window's opening (30-50 ms of a start); the next
    // init() takes it. Once, from the main thread, before the window opens. Given the language
    // shown, the other string tables are left out (see Glyphs::addContentFolder): in English
    // the atlas is about 1.8 MB smaller without the Chinese table's 400 characters.
    static void prepareAtlas(const std::string& contentDir, const std::string& language = {});
    void shutdown();
    ~UiPainter() { shutdown(); }

    // Before the ImGui frame: adds the list's texts to the glyph set and rebuilds the atlas
    // when a character is new, so no text is drawn with a missing glyph.
    void prepare(const UiDrawList& list);
    void newFrame(int width, int height, float dt);
    // Paints the list on ImGui's background layer (under the inspector's windows); with regions,
    // only the commands whose boxes (one per command, window pixels) meet one of them.
    void paint(const UiDrawList& list, const std::vector<UiRect>* boxes = nullptr, const std::vector<UiRect>* regions = nullptr);
    // Ends the ImGui frame and draws it into the bound framebuffer; with regions (window pixels,
    // from the top left), only inside them: the rest of the framebuffer is left as it was.
    void render(int width, int height, const std::vector<UiRect>* regions = nullptr);
    // Ends the ImGui frame without drawing it (render() ends it itself).
    void end();
    // Draws the frame end() or render() ended, into a framebuffer that holds only the window
    // rows [top, top + rows) (a band of the screen painted at a time).
    void renderRows(int width, int height, int top, int rows, const std::vector<UiRect>& regions);

    // Follows the pointer always; while the inspector shows, gives it keys and text and says
    // whether the event was over its windows (the game should then not see it).
    bool handleEvent(const SDL_Event& e, bool inspectorVisible);
    int atlasBuilds() const { return atlasBuilds_; }
    // The atlas font best suited to a pixel size.
    ImFont* fontFor(float size) const;
    // Width and height in pixels of a text as paint() lays it out (wrapWidth 0: no wrapping).
    Vec2 measure(std::string_view text, float size, float wrapWidth);
    int missingGlyphs(std::string_view text) const;

    struct AtlasPixels {  // an atlas built on the CPU, before its textures are uploaded
        ImFontAtlas* atlas = nullptr;  // set when built apart from any context (prepareAtlas)
        std::vector<unsigned short> ranges;
        std::vector<ImFont*> fonts;
        std::vector<unsigned char> outlines;  // the outline coverage, as large as the atlas
        int w = 0, h = 0, files = 0;
        bool built = false, fontMissing = false;
        uint64_t version = 0;  // the glyph set built
    };

private:
    bool buildAtlas(std::string& err);
    void refreshAtlas(const std::string& fresh);  // rebuilt if the glyph set grew; fresh: for the log
    static std::unique_ptr<AtlasPixels> makeAtlas(ImFontAtlas* atlas);
    bool useAtlas(AtlasPixels& made, std::string& err);
    static int scanGlyphs(const std::string& contentDir, const std::string& language = {});
    static std::unique_ptr<AtlasPixels> takePreparedAtlas();
    void paintImage(ImDrawList& dl, const UiDrawCmd& c);
    void paintText(ImDrawList& dl, const UiDrawCmd& c);
    void layout(ImFont* font, float size, std::string_view text, float wrapWidth);
    static constexpr int kOutlineMax = 3;  // texels of baked outline around each glyph
    static int outlineRadius(float fontSize);  // texels, for an atlas font of that pixel size
    static std::vector<unsigned char> bakeOutlines(const unsigned char* alpha, int w, int h, const std::vector<ImFont*>& fonts);
    void addOutline(ImDrawList& dl, ImFont* font, float size, ImVec2 pos, unsigned int col, const char* begin, const char* end);
    void renderDrawData(ImDrawData* d, int width, int height, const std::vector<UiRect>* regions, int top, int rows);

    bool overWindow(float x, float y) const;
    bool ready_ = false;
    float mouseX_ = 0, mouseY_ = 0, wheel_ = 0;
    bool mouseIn_ = false;
    bool mouseDown_[3] = {}, mousePressed_[3] = {};
    bool imguiSdl_ = false;
    bool fontMissingLogged_ = false;
    ImFontAtlas* ownAtlas_ = nullptr;  // the prepared atlas the context shares, freed after it
    std::vector<unsigned short> ranges_;  // ImWchar pairs, 0-terminated
    std::vector<ImFont*> fonts_;          // ascending pixel sizes
    uint64_t atlasVersion_ = 0;
    int atlasBuilds_ = 0;
    int atlasW_ = 0, atlasH_ = 0;
    GLuint fontTexture_ = 0, program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint uProj_ = -1, uTex_ = -1, uOutline_ = -1, uOutlineFrom_ = -1;
    GLuint outlineTexture_ = 0;
    int outlineTexW_ = 0, outlineTexH_ = 0;
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines_;
    std::vector<float> fan_;  // radial fill outline, x y pairs
};

}  // namespace rt
