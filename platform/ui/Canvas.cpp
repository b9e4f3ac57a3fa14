// Canvas bookkeeping, layout of canvas trees, the draw list and hit tests.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/layout.h"

namespace rt {

namespace {
// Lays out trees of UI objects to draw or hit-test them. sortedRoots picks and orders the root
// canvases, rootNode turns one into a window-pixel rect with a unit scale, and childNode derives
// an object's node from its parent's. buildDrawList and raycast go through the roots in the same
// order, so the last hit is the one drawn on top, while rectOf climbs from a single object to its
// root. buildDrawList also records the screen size that raycast and rectOf lay out with
// afterwards.
uint64_t gEnableSeq = 0;
int gScreenW = 1280, gScreenH = 720;
}  // namespace

std::vector<Canvas*>& Canvas::live() {
    static auto* v = new std::vector<Canvas*>();  // never freed: canvases may outlive static teardown
    return *v;
}

void Canvas::OnEnable() {
    // A fresh number on each enable puts a re-enabled canvas after others of equal sortingOrder.
    seq_ = ++gEnableSeq;
    auto& v = live();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Canvas::OnDisable() {
    auto& v = live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Canvas::~Canvas() { OnDisable(); }

float Canvas::scaleFor(int w, int h) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || w <= 0 || h <= 0) return 1.0f;
    if (screenMatchMode == CanvasScreenMatch::Expand) return std::min(w / referenceResolution.x, h / referenceResolution.y);
    // Blend in log space so that doubling the width and halving the height cancel out at 0.5.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    return std::exp2(lerp(lw, lh, clamp01(matchWidthOrHeight)));
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* p = gameObject().transform().parent(); p; p = p->transform().parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::setScreenSize(int w, int h) {
    gScreenW = w > 0 ? w : 1;
    gScreenH = h > 0 ? h : 1;
}
int Canvas::screenWidth() { return gScreenW; }
int Canvas::screenHeight() { return gScreenH; }

namespace ui {

// Group settings accumulate downwards: alpha 0.5 inside 0.5 gives 0.25, and a group that does not
// block raycasts turns them off for what is below it, until a group with ignoreParentGroups starts
// afresh.
static void applyGroup(const CanvasGroup& g, Node& n) {
    if (g.ignoreParentGroups) { n.alpha = g.alpha; n.blocksRaycasts = g.blocksRaycasts; }
    else { n.alpha *= g.alpha; n.blocksRaycasts = n.blocksRaycasts && g.blocksRaycasts; }
}

bool rootNode(const Canvas& c, int w, int h, Node& n) {
    // buildDrawList and raycast reuse one Node for all canvases, so alpha and raycast state left
    // by the previous one must go.
    n = Node{};
    if (c.renderMode == CanvasRenderMode::WorldSpace) {
        // The canvas's own rect, in canvas units times its world scale, around its projected pivot.
        Vec2 px;
        float ppm = 0;
        if (!Canvas::worldToScreen || !Canvas::worldToScreen(c.transform().position(), px, ppm) || !(ppm > 0)) return false;
        Vec3 ls = c.transform().lossyScale();
        // At a world scale of 0.01 and 50 pixels per metre, one canvas unit is 0.5 pixels, so the
        // fallback 100x100 size covers 50x50.
        n.unit = {std::fabs(ls.x) * ppm, std::fabs(ls.y) * ppm};
        const RectTransform* rt = c.gameObject().GetComponent<RectTransform>();
        Vec2 size = rt ? rt->sizeDelta : Vec2{100, 100};
        Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        float rw = size.x * n.unit.x, rh = size.y * n.unit.y;
        // pivot.y counts from the bottom while window y runs down, hence 1 - pivot.y.
        n.rect = {px.x - pivot.x * rw, px.y - (1 - pivot.y) * rh, rw, rh};
    } else {
        float s = c.scaleFor(w, h);
        n.rect = {0, 0, float(w), float(h)};
        n.unit = {s, s};
    }
    if (auto* g = c.gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) applyGroup(*g, n);
    return true;
}

Node childNode(const GameObject& o, const Node& parent) {
    Node n = parent;
    const RectTransform* rt = nullptr;
    const AspectRatioFitter* fit = nullptr;
    for (auto& c : o.components()) {
        Component* p = c.get();
        if (!rt) rt = dynamic_cast<const RectTransform*>(p);
        if (!fit) if (auto* f = dynamic_cast<const AspectRatioFitter*>(p); f && f->enabled()) fit = f;
        // Every group on the object counts, in order (touch controls and a cut-scene each keep their own).
        if (auto* g = dynamic_cast<const CanvasGroup*>(p); g && g->enabled()) applyGroup(*g, n);
    }
    Vec3 s = o.transform().localScale();
    if (rt) {
        n.rect = rt->compute(parent.rect, parent.unit);
    } else if (s.x != 1 || s.y != 1) {
        // Without a RectTransform the object fills its parent, scaled about the middle.
        const UiRect& p = parent.rect;
        float w = p.w * std::fabs(s.x), h = p.h * std::fabs(s.y);
        n.rect = {p.x + (p.w - w) / 2, p.y + (p.h - h) / 2, w, h};
    }
    if (fit) fit->apply(parent.rect, n.rect, rt ? rt->pivot : Vec2{0.5f, 0.5f});
    n.unit = {parent.unit.x * std::fabs(s.x), parent.unit.y * std::fabs(s.y)};
    return n;
}

bool hidesSubtree(const GameObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && !c->enabled();
}

const std::vector<Canvas*>& sortedRoots() {
    // One list is reused, so a reference returned earlier shows new contents after the next call.
    static auto* roots = new std::vector<Canvas*>();
    roots->clear();
    for (Canvas* c : Canvas::live())
        if (c->isActiveAndEnabled() && !c->gameObject().isTemplate() && c->isRootCanvas()) roots->push_back(c);
    // World-space canvases belong to the 3D view: under every overlay.
    std::sort(roots->begin(), roots->end(), [](const Canvas* a, const Canvas* b) {
        bool wa = a->renderMode == CanvasRenderMode::WorldSpace, wb = b->renderMode == CanvasRenderMode::WorldSpace;
        if (wa != wb) return wa;
        // No two canvases share an enableSeq, so ties have a fixed order even though std::sort is
        // not stable.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableSeq() < b->enableSeq();
    });
    return *roots;
}

// The node of any object under a root canvas at the current screen size.
static bool nodeOf(const GameObject& o, Node& n) {
    // Climbs to the root canvas, then applies childNode on the way back down; a nested canvas is
    // treated as an ordinary child. Fails when no root is found or a world-space root cannot be
    // projected.
    if (const Canvas* c = o.GetComponent<Canvas>(); c && c->isRootCanvas()) return rootNode(*c, gScreenW, gScreenH, n);
    const GameObject* p = o.transform().parent();
    Node pn;
    if (!p || !nodeOf(*p, pn)) return false;
    n = childNode(o, pn);
    return true;
}

}  // namespace ui

void Canvas::buildDrawList(UiDrawList& out, int w, int h) {
    setScreenSize(w, h);
    out.begin(w, h);
    auto visit = [&out](const GameObject& o, const ui::Node& n) {
        // Looks first, so a button tints the image on its own object this frame.
        for (auto& c : o.components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled()) s->refreshLook();
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->emit(out, n.rect, n.unit, n.alpha);
    };
    ui::Node root;
    for (Canvas* c : ui::sortedRoots())
        if (ui::rootNode(*c, w, h, root)) ui::walk(c->gameObject(), root, visit);
    drawFocusRing(out);
    out.end();
}

// A ring around the focused widget while the player steers with keys or a pad: 3 reference
// pixels wide, just outside the widget's rect.
void Canvas::drawFocusRing(UiDrawList& out) {
    Selectable* f = UiNavigation::focused();
    UiRect r;
    Vec2 unit;
    if (!f || !UiNavigation::focusVisible() || !f->gameObject().activeInHierarchy() || !rectOf(f->gameObject(), r, &unit)) return;
    const float t = 3 * unit.y, gap = 2 * unit.y;
    const UiRect o{r.x - gap - t, r.y - gap - t, r.w + 2 * (gap + t), r.h + 2 * (gap + t)};
    const UiRect sides[] = {{o.x, o.y, o.w, t}, {o.x, o.y + o.h - t, o.w, t}, {o.x, o.y + t, t, o.h - 2 * t}, {o.x + o.w - t, o.y + t, t, o.h - 2 * t}};
    for (const UiRect& side : sides) {
        UiDrawCmd& d = out.add();
        d.kind = UiDrawCmd::Kind::Rect;
        d.rect = side;
        d.color = kFocusColor;
    }
}

bool Canvas::rectOf(const GameObject& o, UiRect& out, Vec2* unit) {
    ui::Node n;
    // On failure out and unit stay untouched.
    if (!ui::nodeOf(o, n)) return false;
    out = n.rect;
    if (unit) *unit = n.unit;
    return true;
}

Graphic* Canvas::raycast(float x, float y) {
    Graphic* hit = nullptr;  // the last hit in draw order is the top-most
    auto visit = [&hit, x, y](const GameObject& o, const ui::Node& n) {
        // Alpha is not tested here, so a fully transparent graphic can still be hit.
        if (!n.blocksRaycasts || !n.rect.contains(x, y)) return;
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->raycastTarget) hit = g;
    };
    ui::Node root;
    for (Canvas* c : ui::sortedRoots())
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay && ui::rootNode(*c, gScreenW, gScreenH, root))
            ui::walk(c->gameObject(), root, visit);
    return hit;
}

}  // namespace rt
