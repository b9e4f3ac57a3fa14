// The layout check: one walk of the overlay canvases at the size asked for, then pairwise
// tests of widgets, pointer-stopping pictures and text extents (a few hundred of each at most).
#include "platform/ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/Text.h"
#include "platform/ui/layout.h"

namespace rt {

namespace {

constexpr float kSlack = 1.0f;  // window pixels a fault must exceed

struct Item {
    const GameObject* obj;
    UiRect rect;
    int order;         // draw order: later is drawn over earlier
    std::string text;  // labels
    bool seen = true;  // widgets: something of their own is drawn (not a bare touch zone);
                       // pictures: inside the input scope
};

bool isUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->transform().parent())
        if (o == ancestor) return true;
    return false;
}

bool related(const GameObject* a, const GameObject* b) { return isUnder(a, b) || isUnder(b, a); }

// True when a and b share more than kSlack pixels both ways.
bool meet(const UiRect& a, const UiRect& b) {
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

bool contains(const UiRect& outer, const UiRect& r) {
    return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack && r.x + r.w <= outer.x + outer.w + kSlack && r.y + r.h <= outer.y + outer.h + kSlack;
}

bool inside(const UiRect& r, int w, int h) {
    return r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= w + kSlack && r.y + r.h <= h + kSlack;
}

bool isWidget(const GameObject& o) {
    for (auto& c : o.components())
        if (c->enabled() && dynamic_cast<PointerTarget*>(c.get())) return true;
    return false;
}

// Where a label's text lies in its rect, as the painter places it; px the font size in pixels.
UiRect textExtent(const Text& t, const UiRect& r, float px) {
    Vec2 s = Text::measureText(t.text, px, t.wrap ? r.w : 0);
    // The last line's leading below the glyphs is not ink.
    float inkH = std::max(0.0f, s.y - 0.2f * px);
    int a = int(t.alignment);
    float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.w - s.x) / 2 : r.x + r.w - s.x;
    float y = a / 3 == 0 ? r.y : a / 3 == 1 ? r.y + (r.h - inkH) / 2 : r.y + r.h - inkH;
    return {x, y, s.x, inkH};
}

LayoutFault fault(const char* kind, const Item& a, const Item* b = nullptr) {
    LayoutFault f;
    f.kind = kind;
    f.a = a.obj->path();
    f.ra = a.rect;
    f.text = a.text;
    if (b) {
        f.b = b->obj->path();
        f.rb = b->rect;
    }
    return f;
}

}  // namespace

std::vector<LayoutFault> checkLayout(int w, int h) {
    const int oldW = Canvas::screenWidth(), oldH = Canvas::screenHeight();
    Canvas::setScreenSize(w, h);
    std::vector<Item> widgets, blockers, texts, backdrops;
    std::vector<LayoutFault> out;
    int order = 0;
    auto visit = [&](const GameObject& o, const ui::Node& n) {
        ++order;
        if (!n.blocksRaycasts && n.alpha <= 0.01f) return;  // hidden and letting pointers through
        const bool scope = UiNavigation::inScope(o);
        if (n.blocksRaycasts && scope && isWidget(o)) {
            bool seen = false;
            for (auto& c : o.components())
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->drawColor(n.alpha).a > 0.01f) seen = true;
            widgets.push_back({&o, n.rect, order, {}, seen});
        }
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            if (g->raycastTarget && n.blocksRaycasts) blockers.push_back({&o, n.rect, order, {}});
            auto* t = dynamic_cast<Text*>(g);
            if (!t && g->drawColor(n.alpha).a >= 0.5f) backdrops.push_back({&o, n.rect, order, {}, scope});
            if (!t || t->text.empty() || t->drawColor(n.alpha).a <= 0.01f || !scope) continue;
            const float px = t->drawSize(n.rect, n.unit);
            Item label{&o, n.rect, order, t->text};
            UiRect ink = textExtent(*t, n.rect, px);
            if (ink.w > n.rect.w + kSlack || ink.h > n.rect.h + kSlack) {
                LayoutFault f = fault("overflow", label);
                f.rb = ink;
                out.push_back(f);
            }
            label.rect = ink;
            if (!inside(ink, w, h)) out.push_back(fault("outside", label));
            texts.push_back(label);
        }
    };
    ui::Node root;
    for (Canvas* c : ui::sortedRoots())
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay && ui::rootNode(*c, w, h, root)) ui::walk(c->gameObject(), root, visit);

    auto inSomeWidget = [&widgets](const GameObject* o) {
        return std::any_of(widgets.begin(), widgets.end(), [o](const Item& wi) { return isUnder(o, wi.obj); });
    };
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Item& a = widgets[i];
        if (!inside(a.rect, w, h)) out.push_back(fault("outside", a));
        for (size_t j = i + 1; j < widgets.size(); ++j)
            if (!related(a.obj, widgets[j].obj) && meet(a.rect, widgets[j].rect)) out.push_back(fault("overlap", a, &widgets[j]));
        // A picture drawn later stops the pointer there (other widgets' own are overlaps above).
        for (const Item& b : blockers)
            if (b.order > a.order && !related(a.obj, b.obj) && !inSomeWidget(b.obj) && meet(a.rect, b.rect)) {
                out.push_back(fault("covered", a, &b));
                break;
            }
    }
    // Two things meet on screen unless a solid picture drawn between them hides the lower one
    // whole (a panel's card over the screen's label); one cut in part is a fault.
    auto clash = [&backdrops](const Item& a, const Item& b) {
        if (related(a.obj, b.obj) || !meet(a.rect, b.rect)) return false;
        const Item& lo = a.order < b.order ? a : b;
        const Item& hi = a.order < b.order ? b : a;
        return std::none_of(backdrops.begin(), backdrops.end(), [&](const Item& d) {
            return d.order > lo.order && d.order <= hi.order && !isUnder(lo.obj, d.obj) && contains(d.rect, lo.rect);
        });
    };
    // Something the open panel shuts out but drawn after it lies over the panel's own widgets
    // and labels (drawn in the wrong order).
    for (const std::vector<Item>* list : {&widgets, &texts})
        for (const Item& a : *list)
            for (const Item& d : backdrops)
                if (!d.seen && d.order > a.order && !related(a.obj, d.obj) && meet(a.rect, d.rect)) {
                    out.push_back(fault("covered", a, &d));
                    break;
                }
    for (size_t i = 0; i < texts.size(); ++i) {
        const Item& a = texts[i];
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (clash(a, texts[j])) {
                LayoutFault f = fault("text", a, &texts[j]);
                f.text += " | " + texts[j].text;
                out.push_back(f);
            }
        // Text wholly on a widget reads as its label, whichever object holds it; text over an
        // unseen touch zone clashes with nothing.
        for (const Item& wi : widgets)
            if (wi.seen && !contains(wi.rect, a.rect) && clash(a, wi)) out.push_back(fault("text", a, &wi));
    }
    Canvas::setScreenSize(oldW, oldH);
    return out;
}

std::vector<HiddenPanel> hiddenPanels() {
    std::vector<HiddenPanel> out;
    // Whether o's subtree holds a widget, a label (found only then).
    auto look = [](auto& self, const GameObject* o, bool& widget, bool& label) -> void {
        for (auto& c : o->components()) {
            widget = widget || dynamic_cast<PointerTarget*>(c.get());
            label = label || dynamic_cast<Text*>(c.get());
        }
        for (const GameObject* ch : o->transform().children()) self(self, ch, widget, label);
    };
    auto same = [](const UiRect& a, const UiRect& b) {
        return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f && std::fabs(a.w - b.w) < 0.5f && std::fabs(a.h - b.h) < 0.5f;
    };
    auto visit = [&](const GameObject& o, const ui::Node& n) {
        for (GameObject* ch : o.transform().children()) {
            bool widget = false, label = false;
            if (ch->activeSelf() || ch->isTemplate()) continue;
            look(look, ch, widget, label);
            if (!widget && !label) continue;
            HiddenPanel p{ch, widget, {}};
            const UiRect r = ui::childNode(*ch, n).rect;
            for (GameObject* sib : o.transform().children())
                if (sib != ch && sib->activeSelf() && same(ui::childNode(*sib, n).rect, r)) p.alternatives.push_back(sib);
            out.push_back(std::move(p));
        }
    };
    ui::Node root;
    for (Canvas* c : ui::sortedRoots())
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay && ui::rootNode(*c, Canvas::screenWidth(), Canvas::screenHeight(), root))
            ui::walk(c->gameObject(), root, visit);
    return out;
}

}  // namespace rt
