// Focus, Submit, shortcuts and modal scope for keys and pads; the time scale a closing modal
// panel gives back. Every buffer is kept from frame to frame: a steady frame allocates nothing.
#include "platform/ui/Navigation.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonShortcut.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/layout.h"

namespace rt {

namespace {

struct Cand {
    Selectable* sel;
    int rank;   // index of its root canvas in draw order
    bool nav;   // its root canvas takes key navigation
    Vec2 centre;
};

// A picture of the overlay canvases, in draw order.
struct Snapshot {
    std::vector<Canvas*> roots;
    std::vector<Cand> cands;
    std::vector<ButtonShortcut*> shortcuts;
    std::vector<ModalPanel*> modals;  // open ones, the top-most last
    ModalPanel* top = nullptr;
    int topRank = -1;
    // Room for the busiest screen, so frames and hit tests allocate nothing.
    Snapshot() {
        roots.reserve(16);
        cands.reserve(256);
        shortcuts.reserve(64);
        modals.reserve(16);
    }
};

struct State : Snapshot {
    // Hit tests during the pass look at the scope again; they use their own picture.
    Snapshot query;

    ObjectRef<Selectable> focus;
    ObjectRef<Selectable> screenFocus;  // the focus left on the screen when a modal opened
    ObjectRef<ModalPanel> scope;        // the top modal the focus belongs to
    bool scopeSeen = false;
    // Until the player moves it, the focus follows the screen's choice (a default that only
    // becomes usable in its screen's first Update, a list unlocked late).
    bool moved = false;
    InputDevice device = InputDevice::Mouse;

    // One action per physical key per frame: Escape is both Pause and Cancel.
    std::array<bool, size_t(Key::Count)> usedKeys{};
    std::array<bool, size_t(GamepadButton::Count)> usedPad{};
    std::array<std::string_view, 8> usedNames{};  // injected buttons with no key behind them
    size_t usedNameCount = 0;

    int heldDir = -1;  // 0 up, 1 down, 2 left, 3 right
    float heldFor = 0, nextRepeat = 0;
};

State& st() {
    static State s;
    return s;
}

int rankOf(const Snapshot& s, const Canvas* c) {
    for (size_t i = 0; i < s.roots.size(); ++i)
        if (s.roots[i] == c) return int(i);
    return -1;
}

const Canvas* rootCanvasOf(const GameObject& o) {
    const Canvas* root = nullptr;
    for (const GameObject* p = &o; p; p = p->transform().parent())
        if (const Canvas* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

bool isUnder(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = &o; p; p = p->transform().parent())
        if (p == &ancestor) return true;
    return false;
}

// The overlay roots and the open modal panels (the top one last); with widgets, the
// selectables and shortcuts as well. `skip` is a panel closing now.
void collect(Snapshot& s, bool widgets, const ModalPanel* skip = nullptr) {
    s.roots.clear();
    s.cands.clear();
    s.shortcuts.clear();
    s.modals.clear();
    s.top = nullptr;
    s.topRank = -1;
    for (Canvas* c : ui::sortedRoots())
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay) s.roots.push_back(c);
    ui::Node root;
    for (size_t r = 0; r < s.roots.size(); ++r) {
        Canvas* c = s.roots[r];
        if (!ui::rootNode(*c, Canvas::screenWidth(), Canvas::screenHeight(), root)) continue;
        const bool nav = c->keyNavigation;
        auto visit = [&s, r, nav, widgets, skip](const GameObject& o, const ui::Node& n) {
            for (auto& comp : o.components()) {
                Component* p = comp.get();
                if (!p->enabled()) continue;
                if (auto* m = dynamic_cast<ModalPanel*>(p)) {
                    if (m != skip) {
                        s.modals.push_back(m);
                        s.top = m;
                        s.topRank = int(r);
                    }
                } else if (!widgets) {
                    continue;
                } else if (auto* sel = dynamic_cast<Selectable*>(p)) {
                    s.cands.push_back({sel, int(r), nav, {n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2}});
                } else if (auto* sc = dynamic_cast<ButtonShortcut*>(p)) {
                    s.shortcuts.push_back(sc);
                }
            }
        };
        ui::walk(c->gameObject(), root, visit);
    }
}

bool scopeHolds(const Snapshot& s, const GameObject& o, int rank) {
    if (!s.top) return true;
    if (rank > s.topRank) return true;
    return rank == s.topRank && isUnder(o, s.top->gameObject());
}

bool usable(const State& s, const Cand& c) {
    if (!c.sel->isInteractable()) return false;
    if (!s.top && !c.nav) return false;  // a play screen steers the hero with these keys
    if (!scopeHolds(s, c.sel->gameObject(), c.rank)) return false;
    return UiNavigation::reachable(*c.sel);
}

const Cand* candOf(const State& s, const Selectable* sel) {
    if (!sel) return nullptr;
    for (const Cand& c : s.cands)
        if (c.sel == sel) return &c;
    return nullptr;
}

Selectable* defaultFocus(const State& s) {
    Selectable* want = nullptr;
    if (s.top) want = s.top->firstSelected.get();
    else
        for (const Canvas* c : s.roots)
            if (c->keyNavigation && (want = c->firstSelected.get())) break;
    if (const Cand* c = candOf(s, want); c && usable(s, *c)) return want;
    for (const Cand& c : s.cands)
        if (usable(s, c)) return c.sel;
    return nullptr;
}

// Went down this frame, by a key or pad button no earlier action took.
bool fresh(const State& s, std::string_view name) {
    if (name.empty() || !Input::GetButtonDown(name)) return false;
    bool physical = false, free = false;
    if (const ButtonBinding* b = Input::bindings().button(name)) {
        for (Key k : b->keys)
            if (Input::GetKeyDown(k)) { physical = true; free |= !s.usedKeys[size_t(k)]; }
        for (GamepadButton g : b->gamepad)
            if (Input::gamepadButtonDown(g)) { physical = true; free |= !s.usedPad[size_t(g)]; }
    }
    if (physical) return free;
    for (size_t i = 0; i < s.usedNameCount; ++i)
        if (s.usedNames[i] == name) return false;
    return true;
}

void consume(State& s, std::string_view name) {
    if (const ButtonBinding* b = Input::bindings().button(name)) {
        for (Key k : b->keys)
            if (Input::GetKeyDown(k)) s.usedKeys[size_t(k)] = true, Input::markTaken(k);
        for (GamepadButton g : b->gamepad)
            if (Input::gamepadButtonDown(g)) s.usedPad[size_t(g)] = true, Input::markTaken(g);
    }
    if (s.usedNameCount < s.usedNames.size()) s.usedNames[s.usedNameCount++] = name;
}

void trackDevice(State& s) {
    for (size_t k = 1; k < size_t(Key::Count); ++k)
        if (Input::GetKeyDown(Key(k))) { s.device = InputDevice::Keyboard; break; }
    for (size_t b = 0; b < size_t(GamepadButton::Count); ++b)
        if (Input::gamepadButtonDown(GamepadButton(b))) { s.device = InputDevice::Gamepad; break; }
    for (GamepadAxis a : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightX, GamepadAxis::RightY})
        if (std::fabs(Input::gamepadAxis(a)) > 0.5f) s.device = InputDevice::Gamepad;
    if (Input::touchCount() > 0) s.device = InputDevice::Touch;
}

// The direction held now (keys, d-pad, left stick), -1 for none.
int heldDirection() {
    if (Input::GetKey(Key::Up) || Input::gamepadButton(GamepadButton::DpadUp) || Input::gamepadAxis(GamepadAxis::LeftY) < -0.5f) return 0;
    if (Input::GetKey(Key::Down) || Input::gamepadButton(GamepadButton::DpadDown) || Input::gamepadAxis(GamepadAxis::LeftY) > 0.5f) return 1;
    if (Input::GetKey(Key::Left) || Input::gamepadButton(GamepadButton::DpadLeft) || Input::gamepadAxis(GamepadAxis::LeftX) < -0.5f) return 2;
    if (Input::GetKey(Key::Right) || Input::gamepadButton(GamepadButton::DpadRight) || Input::gamepadAxis(GamepadAxis::LeftX) > 0.5f) return 3;
    return -1;
}

// A step in `dir` this frame: on the press, then after the repeat delay at the repeat rate.
int directionStep(State& s) {
    int d = heldDirection();
    if (d != s.heldDir) {
        s.heldDir = d;
        s.heldFor = 0;
        s.nextRepeat = UiNavigation::kRepeatDelay;
        return d;
    }
    if (d < 0) return -1;
    s.heldFor += Time::unscaledDeltaTime();
    if (s.heldFor < s.nextRepeat) return -1;
    s.nextRepeat += UiNavigation::kRepeatEvery;
    return d;
}

// The usable widget nearest from `from` in direction dir (screen y down); null for none.
Selectable* neighbour(const State& s, const Cand& from, int dir) {
    static constexpr Vec2 kDirs[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const Vec2 v = kDirs[dir];
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Cand& c : s.cands) {
        if (c.sel == from.sel) continue;
        float dx = c.centre.x - from.centre.x, dy = c.centre.y - from.centre.y;
        float along = dx * v.x + dy * v.y;
        if (along < 1) continue;
        float across = std::fabs(dx * v.y - dy * v.x);
        // Straight ahead wins over nearer but far to the side.
        float score = along + 2.5f * across;
        if (score < bestScore && usable(s, c)) { bestScore = score; best = c.sel; }
    }
    return best;
}

Selectable* tabNext(const State& s, const Selectable* from, bool back) {
    const int n = int(s.cands.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (s.cands[size_t(i)].sel == from) at = i;
    for (int k = 1; k <= n; ++k) {
        int i = ((at < 0 ? (back ? 0 : -1) : at) + (back ? -k : k) % n + n) % n;
        if (usable(s, s.cands[size_t(i)])) return s.cands[size_t(i)].sel;
    }
    return nullptr;
}

void activate(Selectable* sel) {
    if (auto* b = dynamic_cast<Button*>(sel)) b->tap();
    else if (auto* t = dynamic_cast<Toggle*>(sel)) t->setIsOn(!t->isOn());
}

// Left and right on a focused slider move its value, a tenth of its range (or 1) a step.
bool nudgeSlider(Selectable* sel, int dir) {
    auto* sl = dynamic_cast<Slider*>(sel);
    if (!sl || dir < 2) return false;
    float step = sl->wholeNumbers ? 1.0f : (sl->maxValue - sl->minValue) / 10;
    sl->setValue(sl->value() + (dir == 3 ? step : -step));
    return true;
}

}  // namespace

UiNavigation& UiNavigation::instance() {
    static UiNavigation n;
    return n;
}

void UiNavigation::frame() {
    State& s = st();
    s.usedKeys.fill(false);
    s.usedPad.fill(false);
    s.usedNameCount = 0;
    trackDevice(s);
    collect(s, true);

    // A modal opened or closed: the focus goes to where the player left it on that layer.
    if (!s.scopeSeen || s.scope.get() != s.top) {
        if (s.scopeSeen) {
            if (ModalPanel* old = s.scope.get()) old->lastFocus = s.focus.get();
            else s.screenFocus = s.focus.get();
        }
        s.scope = s.top;
        s.scopeSeen = true;
        Selectable* back = s.top ? s.top->lastFocus.get() : s.screenFocus.get();
        const Cand* c = candOf(s, back);
        s.moved = c && usable(s, *c);
        s.focus = s.moved ? back : nullptr;
    }
    {
        const Cand* c = candOf(s, s.focus.get());
        if (!s.moved || !c || !usable(s, *c)) {
            s.focus = defaultFocus(s);
            s.moved = false;
        }
    }

    // Shortcuts, top-most first; each needs a button a pointer could reach now.
    for (size_t i = s.shortcuts.size(); i-- > 0;) {
        ButtonShortcut* sc = s.shortcuts[i];
        if (!fresh(s, sc->input)) continue;
        Button* b = sc->gameObject().GetComponent<Button>();
        if (!b || !b->tapError().empty() || !scopeHolds(s, b->gameObject(), rankOf(s, rootCanvasOf(b->gameObject()))) || !reachable(*b))
            continue;
        consume(s, sc->input);
        b->tap();
    }

    Selectable* f = s.focus.get();
    if (f && fresh(s, "Submit")) {
        consume(s, "Submit");
        activate(f);
        return;  // what it opened is laid out next frame
    }
    int dir = directionStep(s);
    if (f && dir >= 0 && !nudgeSlider(f, dir)) {
        if (const Cand* from = candOf(s, f))
            if (Selectable* to = neighbour(s, *from, dir)) {
                s.focus = to;
                s.moved = true;
            }
    }
    if (Input::GetKeyDown(Key::Tab)) {
        bool back = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
        if (Selectable* to = tabNext(s, s.focus.get(), back)) {
            s.focus = to;
            s.moved = true;
        }
    }
}

ModalPanel* UiNavigation::topModal() {
    Snapshot& s = st().query;
    collect(s, false);
    return s.top;
}

bool UiNavigation::inScope(const GameObject& o) {
    Snapshot& s = st().query;
    collect(s, false);
    if (!s.top) return true;
    return scopeHolds(s, o, rankOf(s, rootCanvasOf(o)));
}

bool UiNavigation::reachable(const Selectable& sel) {
    UiRect r;
    if (!sel.isActiveAndEnabled() || !Canvas::rectOf(sel.gameObject(), r)) return false;
    return Canvas::pointerTargetAt(r.x + r.w / 2, r.y + r.h / 2) == &sel;
}

Selectable* UiNavigation::focused() { return st().focus.get(); }
void UiNavigation::setFocus(Selectable* s) {
    st().focus = s;
    st().moved = s != nullptr;
}

bool UiNavigation::focusVisible() {
    InputDevice d = st().device;
    return d == InputDevice::Keyboard || d == InputDevice::Gamepad;
}

bool UiNavigation::took(std::string_view name) {
    const State& s = st();
    if (const ButtonBinding* b = Input::bindings().button(name)) {
        for (Key k : b->keys)
            if (Input::GetKeyDown(k) && s.usedKeys[size_t(k)]) return true;
        for (GamepadButton g : b->gamepad)
            if (Input::gamepadButtonDown(g) && s.usedPad[size_t(g)]) return true;
    }
    for (size_t i = 0; i < s.usedNameCount; ++i)
        if (s.usedNames[i] == name) return true;
    return false;
}

InputDevice UiNavigation::lastDevice() { return st().device; }
void UiNavigation::noteDevice(InputDevice d) { st().device = d; }

void UiNavigation::reset() {
    State& s = st();
    s.focus.reset();
    s.screenFocus.reset();
    s.scope.reset();
    s.scopeSeen = false;
    s.moved = false;
    s.device = InputDevice::Mouse;
    s.heldDir = -1;
}

void ModalPanel::OnDisable() {
    // Switched off with its scene: the next scene sets its own time.
    if (Scene* sc = gameObject().scene(); sc && sc->isUnloading()) return;
    Snapshot& s = st().query;
    collect(s, false, this);
    // The time of the top-most open panel that holds one comes back.
    for (size_t i = s.modals.size(); i-- > 0;)
        if (s.modals[i]->timeScale >= 0) {
            Time::setTimeScale(s.modals[i]->timeScale);
            return;
        }
}

}  // namespace rt
