// Walking a canvas tree (internal to the ui library): each active object's rect, scale,
// alpha and raycast state, derived from its parent's, in draw order.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/ui/draw_list.h"

namespace rt {

class Canvas;
class GameObject;

namespace ui {

struct Node {
    UiRect rect;                // window pixels, top-left origin
    Vec2 unit{1, 1};            // window pixels per reference pixel here
    float alpha = 1;            // product of the canvas groups' alpha
    bool blocksRaycasts = true; // no canvas group above lets hits through
};

// The node of a root canvas for a w x h window; false when it cannot be placed
// (a world-space canvas behind the camera or without a projection).
bool rootNode(const Canvas& c, int w, int h, Node& out);
// An object's node from its parent's: RectTransform (else the parent's rect), aspect
// fitter, local scale, canvas group.
Node childNode(const GameObject& o, const Node& parent);

// Enabled root canvases on active objects, sorted back to front. The vector is reused.
const std::vector<Canvas*>& sortedRoots();

// Calls visit(object, node) for o and its active descendants, parents first, children in order.
// A disabled nested canvas hides its subtree.
template <class F> void walk(const GameObject& o, const Node& n, F& visit);

}  // namespace ui
}  // namespace rt

#include "platform/core/object.h"
#include "platform/ui/Canvas.h"

namespace rt::ui {

bool hidesSubtree(const GameObject& o);

template <class F> void walk(const GameObject& o, const Node& n, F& visit) {
    visit(o, n);
    for (GameObject* ch : o.transform().children()) {
        if (!ch->activeSelf() || hidesSubtree(*ch)) continue;
        walk(*ch, childNode(*ch, n), visit);
    }
}

}  // namespace rt::ui
