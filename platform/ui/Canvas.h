// The root of a UI tree drawn over the 3D view. Its rect is the whole window; the tree
// below it is laid out from a reference resolution (1280x720) scaled to the window, drawn
// back to front (parents before children, children in order) and hit-tested top-most first.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/draw_list.h"

namespace rt {

class GameObject;
class Graphic;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
template <> struct EnumNames<CanvasScaleMode> {
    static constexpr std::array<const char*, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
};

// MatchWidthOrHeight blends the two ratios by matchWidthOrHeight. Expand takes the smaller, so
// the whole reference rect fits in any window and widgets anchored apart at the reference size
// stay apart at every aspect ratio (the spare room goes to the long side).
enum class CanvasScreenMatch { MatchWidthOrHeight, Expand };
template <> struct EnumNames<CanvasScreenMatch> {
    static constexpr std::array<const char*, 2> names{"MatchWidthOrHeight", "Expand"};
};

// Overlay: over the whole window. WorldSpace: a rect in the 3D world (floating health bars),
// projected by the active camera, drawn under every overlay canvas and never hit-tested.
enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
template <> struct EnumNames<CanvasRenderMode> {
    static constexpr std::array<const char*, 2> names{"ScreenSpaceOverlay", "WorldSpace"};
};

class Canvas final : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws later (on top) and is hit first
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};  // design size, reference pixels
    CanvasScreenMatch screenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;      // 0 follows the width, 1 the height, between: geometric blend
    float scaleFactor = 1;                // ConstantPixelSize: window pixels per reference pixel
    // Arrows, d-pad and Submit move between and press this canvas's widgets; off for a play
    // screen, where those keys steer the hero (its modal panels still take them).
    bool keyNavigation = true;
    ObjectRef<Selectable> firstSelected;  // focused first; empty: the first widget in draw order

    // Window pixels per reference pixel for a window of w x h pixels.
    float scaleFor(int w, int h) const;

    // Projects a world point for world-space canvases: window pixels (top-left origin) and
    // window pixels per metre at that depth; false when the point is behind the camera.
    // Set by the render backend; unset (headless), world-space canvases are not drawn.
    static inline std::function<bool(Vec3 world, Vec2& pixel, float& pixelsPerMetre)> worldToScreen;

    // Fills `out` with every active root canvas of the loaded scenes, lowest sortingOrder
    // first (ties: the order they were enabled). Also records w x h as the screen size.
    static void buildDrawList(UiDrawList& out, int w, int h);

    // The screen size used by hit tests and screenRect() (set by buildDrawList; 1280x720 at start).
    static void setScreenSize(int w, int h);
    static int screenWidth();
    static int screenHeight();

    // The rect of an object in window pixels and its window pixels per reference pixel.
    // False when the object is under no canvas.
    static bool rectOf(const GameObject& o, UiRect& out, Vec2* unit = nullptr);

    // The top-most active raycast target at a window point (top-left origin), or null.
    static Graphic* raycast(float x, float y);

    // Pointer input in window pixels. Pointer 0 is the mouse; touches use 1..kMaxPointers-2.
    // A press goes to the first pointer handler (button, slider, joystick ...) at or above the
    // top-most target; a click is a press and release on the same handler.
    static constexpr int kMaxPointers = 12;
    static void pointerMove(int pointer, float x, float y);
    static void pointerDown(int pointer, float x, float y);
    static void pointerUp(int pointer, float x, float y);
    static void cancelPointers();  // every press and hover is dropped (focus loss, scene change)

    // The pointer handler a press at this point would reach (in the scope of an open modal
    // panel), or null.
    static Component* pointerTargetAt(float x, float y);

    // A press and release at one point. True when a button under it ran its handlers;
    // a button covered by a panel, inactive or not interactable does nothing.
    static bool click(float x, float y);

    // True when no active, enabled canvas is above this one.
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

    static void describe(Describe<Canvas>& d) {
        d.field<&Canvas::renderMode>("renderMode");
        d.field<&Canvas::sortingOrder>("sortingOrder");
        d.field<&Canvas::scaleMode>("scaleMode");
        d.field<&Canvas::referenceResolution>("referenceResolution");
        d.field<&Canvas::screenMatchMode>("screenMatchMode");
        d.field<&Canvas::matchWidthOrHeight>("matchWidthOrHeight");
        d.field<&Canvas::scaleFactor>("scaleFactor");
        d.field<&Canvas::keyNavigation>("keyNavigation");
        d.field<&Canvas::firstSelected>("firstSelected");
    }

    // Enabled canvases, unsorted (internal to the ui library).
    static std::vector<Canvas*>& live();
    uint64_t enableSeq() const { return seq_; }

    static constexpr Color kFocusColor{1.0f, 0.86f, 0.2f, 1.0f};  // the focus ring

private:
    static void drawFocusRing(UiDrawList& out);
    uint64_t seq_ = 0;
};

}  // namespace rt
