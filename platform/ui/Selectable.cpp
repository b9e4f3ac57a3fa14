// Looks and usability of buttons, sliders and toggles.
#include "platform/ui/Selectable.h"

#include "platform/core/object.h"
#include "platform/ui/CanvasGroup.h"

namespace rt {

// Walks from the object itself up to the root, so the nearest group decides first. Disabled groups
// are skipped. A group's own interactable is tested before ignoreParentGroups, so that flag
// shields only from groups higher up, never from its own lock.
static bool groupsAllowInteraction(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->transform().parent()) {
        for (auto& c : g->components()) {
            auto* cg = dynamic_cast<const CanvasGroup*>(c.get());
            if (!cg || !cg->enabled()) continue;
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool Selectable::isInteractable() const { return interactable && groupsAllowInteraction(gameObject()); }

// Reports the first failing test only; the order runs from the hierarchy down to the widget's own
// switches, then the groups.
std::string Selectable::useError() const {
    const std::string what = std::string(typeName()) + " '" + gameObject().path() + "'";
    if (!gameObject().activeInHierarchy()) return what + " is not active in the hierarchy";
    if (!enabled()) return what + " is disabled";
    if (!interactable) return what + " is not interactable";
    if (!groupsAllowInteraction(gameObject())) return what + " is not interactable (a canvas group above it)";
    return {};
}

// Pressed needs a pointer over the widget too: dragging a held press off it shows Normal, and
// coming back shows Pressed again. A lock outranks both counts.
SelectionState Selectable::state() const {
    if (!isInteractable()) return SelectionState::Disabled;
    if (press_ > 0 && hover_ > 0) return SelectionState::Pressed;
    if (hover_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::target() {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::refreshLook() {
    Graphic* g = target();
    if (!g) return;
    switch (state()) {
    case SelectionState::Normal: g->tint = normalColor; break;
    case SelectionState::Highlighted: g->tint = highlightedColor; break;
    case SelectionState::Pressed: g->tint = pressedColor; break;
    case SelectionState::Disabled: g->tint = disabledColor; break;
    }
}

void Selectable::Awake() {
    if (!targetGraphic.get()) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // A widget hidden while pressed must not come back looking pressed.
    hover_ = press_ = 0;
    // This call is virtual, so disabling a slider also places its fill and handle again.
    refreshLook();
}

}  // namespace rt
