// The screen: draws the scene from the rendering camera (sky, lit/unlit/transparent meshes with
// fog, batched and instanced, culled to the view), then the UI draw list and the F1 inspector,
// into the window's back buffer. Joins the frame as an engine System (render step).
//
//   rt::GlRenderer r(window);
//   if (!r.init(err)) ...;
//   r.setUiSource([](rt::UiDrawList& l, int w, int h) { rt::Canvas::buildDrawList(l, w, h); });
//   rt::Engine::addSystem(&r);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/draw_list.h"

union SDL_Event;

namespace rt {

class Window;
class Inspector;

struct RenderStats {
    int visible = 0;      // mesh parts drawn this frame
    int culled = 0;       // mesh parts outside the view
    int drawCalls = 0;    // 3D draw calls (each draws one batch of instances)
    int triangles = 0;
    int uiCommands = 0;
    int pointLights = 0;  // point lights used this frame (at most 8)
    int shadows = 0;      // round shadows drawn (one per caster or per BlobShadow group)
    int atlasBuilds = 0;  // glyph atlas builds since start
    bool uiPainted = false;  // the UI was painted this frame (else the layer of a frame before showed)
    // With phase timing on (setPhaseTiming): milliseconds of each phase, waited for to its end.
    float sceneMs = 0, upscaleMs = 0, uiMs = 0;
    float sceneSubmitMs = 0;  // of sceneMs: until the last draw call returns (culling, sorting, vertices, binning)
    int sceneFragments = 0, uiFragments = 0;  // pixels shaded (passing the depth test), phase timing only
};

class GlRenderer final : public System {
public:
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    // Compiles the shaders and builds the glyph atlas from the content folder's strings.
    // Needs an open window. False with err set.
    bool init(std::string& err);
    // Starts making the glyph atlas from the content folder's strings on a worker, before the
    // window opens: the next init() takes it instead of building one (see UiPainter); language:
    // the one shown, whose string table alone is read (empty: all of them).
    static void prepareAtlas(const std::string& contentDir, const std::string& language = {});

    // Called once per frame with last frame's list (rewound with begin()) and the window size;
    // it rebuilds the UI to draw (begin/add/end, or clear and push).
    void setUiSource(std::function<void(UiDrawList&, int width, int height)> source);
    // Size in pixels of a text as the screen lays it out (for the canvas's best fit):
    // rt::Text::measure = [&](auto t, float px, float wrap) { return renderer.measureText(t, px, wrap); };
    Vec2 measureText(std::string_view text, float px, float wrapWidth);

    // The 3D scene is drawn at this fraction of the window's size in each direction and
    // stretched to fill it (UI and text always at full size): a software rasterizer's cost goes
    // with the pixels shaded. 1 draws the scene at full size; clamped to [0.25, 1].
    void setRenderScale(float scale);
    float renderScale() const;

    // Waits for the GL to finish after the scene, the stretch and the UI and times each into
    // stats(): what each costs on the rasterizer, at the price of the overlap between them.
    void setPhaseTiming(bool on);

    // Draws the whole frame into the back buffer (the window presents it).
    void render() override;
    // Draws the frame again as it stands (the driver's screenshot between frames).
    void redraw() { render(); }

    // F1 toggles the inspector; while it shows, events it wants (mouse over its windows, typing
    // in its fields) are taken: returns true when the game should not see the event.
    bool handleEvent(const SDL_Event& e);
    void setInspectorVisible(bool on);
    bool inspectorVisible() const;

    // Characters of a text the glyph atlas cannot draw (shown as a fallback box), 0 when all can.
    int missingGlyphs(std::string_view text) const;

    const RenderStats& stats() const;
    const UiDrawList& lastUi() const;
    // Bytes the UI layer keeps on the CPU for frames finished there (its covered squares).
    size_t uiLayerBytes() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
