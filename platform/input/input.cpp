// The input state: raw devices, touches, and the named buttons and axes built on them.
#include "platform/input/input.h"

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/core/log.h"

namespace rt {
namespace {

// One press-and-release input as a frame sees it. Presses and releases between two
// frames are counted so a tap inside one frame still shows Down, then Up the next frame.
struct Edge {
    bool raw = false;   // as the device says right now
    bool held = false;  // as this frame sees it
    bool down = false, up = false;
    // Changes since the last step(). They stop at 255 instead of wrapping to 0, which would lose
    // the press.
    uint8_t presses = 0, releases = 0;

    // Touches raw and the counts only, so held, down and up stay the same for the whole frame,
    // whenever the event arrives.
    void set(bool d) {
        if (d == raw) return;  // key repeat, duplicate events
        raw = d;
        if (d) { if (presses < 255) ++presses; }
        else if (releases < 255) ++releases;
    }
    // A tap between two frames leaves raw false with one press and one release. This step then
    // gives down and held and keeps one release; the next step finds that release and gives up,
    // with held false.
    void step() {
        bool was = held;
        // A held input that is let go and pressed again between two frames shows both down and up
        // in one frame, while held stays true.
        down = presses > 0 && (!was || releases > 0);
        up = was && releases > 0;
        held = raw || presses > 0;
        presses = 0;
        releases = held && !raw ? 1 : 0;  // tapped and already let go: released next frame
    }
};

// A named button at run time: the lists copied from its ButtonBinding, with the state combined
// from them. injected is one more source, driven by injectButton.
struct VButton {
    std::string name;
    std::vector<Key> keys;
    std::vector<GamepadButton> pads;
    std::vector<int> mouse;
    Edge injected;
    bool held = false, down = false, up = false;
};

// An axis at run time. keyValue carries over from frame to frame, while raw and value are worked
// out anew in beginFrame; injected stays until it is set again or the axes are rebuilt.
struct VAxis {
    AxisBinding cfg;
    float keyValue = 0;  // the smoothed key and d-pad part
    float injected = 0;
    float raw = 0, value = 0;
};

// One finger on the screen. Its index in State::slots is the fingerId the game sees. It goes from
// began to ended to endReported, and is then free for another finger.
struct TouchSlot {
    bool used = false;
    int64_t finger = 0;  // the device's id
    // framePos is the position last reported, from which beginFrame takes the delta.
    Vec2 pos, framePos;
    bool began = false, moved = false, ended = false, canceled = false;
    bool endReported = false;  // the slot frees at the next frame
};

struct State {
    InputBindings bindings;
    std::vector<VButton> buttons;
    std::vector<VAxis> axes;
    std::map<std::string, size_t, std::less<>> buttonIndex, axisIndex;
    std::array<Edge, size_t(Key::Count)> keys;
    std::array<Edge, Input::kMouseButtons> mouse;
    std::array<Edge, size_t(GamepadButton::Count)> pad;
    std::array<bool, size_t(Key::Count)> takenKeys{};  // this frame's presses a menu acted on
    std::array<bool, size_t(GamepadButton::Count)> takenPad{};
    std::array<float, size_t(GamepadAxis::Count)> padAxes{};
    Vec2 mousePos, mouseAccum, mouseFrame, wheelAccum, wheelFrame;
    bool havePos = false;
    std::array<TouchSlot, Input::kMaxTouches> slots;
    std::array<Touch, Input::kMaxTouches> touches;
    size_t touchCount = 0;
    std::set<std::string, std::less<>> warned;  // unknown names already reported
};

void resolve(State& s, const InputBindings& b);

State& st() {
    static State* s = [] {
        auto* n = new State;  // never destroyed: read by static objects during exit
        // Works on n directly, since calling st() here would enter its own initialisation again.
        resolve(*n, InputBindings::defaults());
        return n;
    }();
    return *s;
}

// Builds the run-time lists afresh, so injected and smoothed values are lost, and a key still held
// shows Down again on its named buttons next frame. b may be s.bindings itself, as in reset(),
// because the lists cleared here are not the ones b holds.
void resolve(State& s, const InputBindings& b) {
    s.bindings = b;
    s.buttons.clear();
    s.axes.clear();
    s.buttonIndex.clear();
    s.axisIndex.clear();
    for (const ButtonBinding& bb : b.buttons) {
        s.buttonIndex[bb.name] = s.buttons.size();
        s.buttons.push_back({bb.name, bb.keys, bb.gamepad, bb.mouse, Edge{}});
    }
    for (const AxisBinding& ab : b.axes) {
        s.axisIndex[ab.name] = s.axes.size();
        s.axes.push_back({ab});
    }
}

void warnOnce(State& s, std::string_view kind, std::string_view name) {
    // The kind is part of the key, so a name missing both as button and as axis is reported for
    // each. Games ask for names frame after frame, hence the single warning.
    std::string key = std::string(kind) + ":" + std::string(name);
    if (s.warned.insert(key).second) Log::warning("input: no " + std::string(kind) + " named '" + std::string(name) + "'");
}

VButton* button(std::string_view name, bool warn = true) {
    State& s = st();
    auto it = s.buttonIndex.find(name);
    if (it != s.buttonIndex.end()) return &s.buttons[it->second];
    if (warn) warnOnce(s, "button", name);
    return nullptr;
}

VAxis* axis(std::string_view name, bool warn = true) {
    State& s = st();
    auto it = s.axisIndex.find(name);
    if (it != s.axisIndex.end()) return &s.axes[it->second];
    if (warn) warnOnce(s, "axis", name);
    return nullptr;
}

// Lands exactly on the target once it is within one step, so the value neither overshoots nor
// trembles around 0.
float towards(float v, float target, float maxStep) {
    if (std::fabs(target - v) <= maxStep) return target;
    return v + (target > v ? maxStep : -maxStep);
}

float deadZone(float x, float dead) {
    float m = std::fabs(x);
    if (m <= dead) return 0;
    return std::copysign(std::min(1.0f, (m - dead) / (1.0f - dead)), x);
}

float analogValue(const State& s, AnalogSource src, const AxisBinding& cfg) {
    float v = 0;
    switch (src) {
        case AnalogSource::LeftX: case AnalogSource::LeftY: case AnalogSource::RightX: case AnalogSource::RightY:
        case AnalogSource::LeftTrigger: case AnalogSource::RightTrigger:
            v = deadZone(s.padAxes[size_t(src)], cfg.dead);  // the first six match GamepadAxis
            break;
        case AnalogSource::MouseX: v = s.mouseFrame.x * cfg.mouseScale; break;
        case AnalogSource::MouseY: v = s.mouseFrame.y * cfg.mouseScale; break;
        case AnalogSource::MouseWheel: v = s.wheelFrame.y * cfg.mouseScale; break;
    }
    return cfg.invert ? -v : v;
}

// Keeps the sign of the stronger input. On equal size a wins, so a key at 1 beats a stick at -1
// when the key comes first.
float largest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Passes over ended slots, so a device that uses the same id again before the end was reported
// gets a new slot for the new touch.
TouchSlot* slotOf(State& s, int64_t finger) {
    for (TouchSlot& t : s.slots)
        if (t.used && !t.ended && t.finger == finger) return &t;
    return nullptr;
}

// Guards the index into State::keys; None lies below the real keys and Count above them.
bool validKey(Key k) { return k > Key::None && k < Key::Count; }

}  // namespace

// ---- reading --------------------------------------------------------------

bool Input::GetButton(std::string_view n) { VButton* b = button(n); return b && b->held; }
bool Input::GetButtonDown(std::string_view n) { VButton* b = button(n); return b && b->down; }
bool Input::GetButtonDownForPlay(std::string_view n) {
    const VButton* b = button(n);
    if (!b || !b->down) return false;
    if (b->injected.down) return true;
    const State& s = st();
    bool physical = false;
    for (Key k : b->keys)
        if (s.keys[size_t(k)].down) {
            if (!s.takenKeys[size_t(k)]) return true;
            physical = true;
        }
    for (GamepadButton g : b->pads)
        if (s.pad[size_t(g)].down) {
            if (!s.takenPad[size_t(g)]) return true;
            physical = true;
        }
    return !physical;  // down by a mouse button, or a key held since before
}

void Input::markTaken(Key k) {
    if (validKey(k)) st().takenKeys[size_t(k)] = true;
}

void Input::markTaken(GamepadButton b) {
    if (size_t(b) < size_t(GamepadButton::Count)) st().takenPad[size_t(b)] = true;
}

bool Input::GetButtonUp(std::string_view n) { VButton* b = button(n); return b && b->up; }
float Input::GetAxis(std::string_view n) { VAxis* a = axis(n); return a ? a->value : 0.0f; }
float Input::GetAxisRaw(std::string_view n) { VAxis* a = axis(n); return a ? a->raw : 0.0f; }

bool Input::GetKey(Key k) { return validKey(k) && st().keys[size_t(k)].held; }
bool Input::GetKeyDown(Key k) { return validKey(k) && st().keys[size_t(k)].down; }
bool Input::GetKeyUp(Key k) { return validKey(k) && st().keys[size_t(k)].up; }

// Looks at keyboard and mouse buttons; gamepad, touches and injected buttons do not count.
bool Input::anyKey() {
    for (const Edge& e : st().keys) if (e.held) return true;
    for (const Edge& e : st().mouse) if (e.held) return true;
    return false;
}

bool Input::anyKeyDown() {
    for (const Edge& e : st().keys) if (e.down) return true;
    for (const Edge& e : st().mouse) if (e.down) return true;
    return false;
}

Vec2 Input::mousePosition() { return st().mousePos; }
Vec2 Input::mouseDelta() { return st().mouseFrame; }
Vec2 Input::mouseScrollDelta() { return st().wheelFrame; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kMouseButtons && st().mouse[size_t(b)].held; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kMouseButtons && st().mouse[size_t(b)].down; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kMouseButtons && st().mouse[size_t(b)].up; }

size_t Input::touchCount() { return st().touchCount; }
const Touch& Input::GetTouch(size_t i) {
    // Given for an index out of range, so the returned reference is valid. References to real
    // touches show new content after the next beginFrame.
    static const Touch none{};
    return i < st().touchCount ? st().touches[i] : none;
}

bool Input::gamepadButton(GamepadButton b) { return b < GamepadButton::Count && st().pad[size_t(b)].held; }
bool Input::gamepadButtonDown(GamepadButton b) { return b < GamepadButton::Count && st().pad[size_t(b)].down; }
// The stored value without dead zone or inversion. It changes as soon as it is injected, not at
// the start of a frame.
float Input::gamepadAxis(GamepadAxis a) { return a < GamepadAxis::Count ? st().padAxes[size_t(a)] : 0.0f; }

// ---- feeding --------------------------------------------------------------

void Input::injectKey(Key k, bool down) {
    if (validKey(k)) st().keys[size_t(k)].set(down);
}

bool Input::injectKey(std::string_view name, bool down) {
    auto k = keyFromName(name);
    if (!k) {
        Log::warning("input: no key named '" + std::string(name) + "'");
        return false;
    }
    injectKey(*k, down);
    return true;
}

bool Input::injectButton(std::string_view name, bool down) {
    VButton* b = button(name);
    // Uses an Edge of its own, so an injected release does not let go of a key driving the same
    // button.
    if (b) b->injected.set(down);
    return b != nullptr;
}

bool Input::injectAxis(std::string_view name, float value) {
    VAxis* a = axis(name);
    // NaN and infinity become 0, since they would spread into the axis value. The value stays in
    // force until the next call or until the bindings are set or reset.
    if (a) a->injected = std::isfinite(value) ? clamp(value, -1.0f, 1.0f) : 0.0f;
    return a != nullptr;
}

void Input::injectMouseMove(Vec2 position, Vec2 delta) {
    State& s = st();
    s.mousePos = position;
    s.mouseAccum = s.mouseAccum + delta;
    s.havePos = true;
}

void Input::injectMousePosition(Vec2 position) {
    State& s = st();
    // The first position gives no movement, where a difference from the origin would look like a
    // jump. The difference is taken before injectMouseMove overwrites mousePos.
    injectMouseMove(position, s.havePos ? position - s.mousePos : Vec2{});
}

void Input::injectMouseButton(int b, bool down) {
    if (b >= 0 && b < kMouseButtons) st().mouse[size_t(b)].set(down);
}

void Input::injectMouseWheel(Vec2 steps) { st().wheelAccum = st().wheelAccum + steps; }

// Down for a finger that is already touching counts as a move, and other actions for an unknown
// finger are ignored.
void Input::injectTouch(int64_t finger, TouchAction action, Vec2 position) {
    State& s = st();
    TouchSlot* t = slotOf(s, finger);
    if (action == TouchAction::Down && !t) {
        // The lowest free id, as touch screens number fingers; an id whose end was reported is free.
        for (TouchSlot& free : s.slots)
            if (!free.used || free.endReported) {
                // Wipes the old flags as well: a slot whose end was reported must not carry ended
                // into the new touch.
                free = TouchSlot{};
                free.used = true;
                free.finger = finger;
                free.pos = free.framePos = position;
                free.began = true;
                return;
            }
        return;  // more fingers than slots: the extra one is ignored
    }
    if (!t) return;
    if (position.x != t->pos.x || position.y != t->pos.y) t->moved = true;
    t->pos = position;
    if (action == TouchAction::Up || action == TouchAction::Cancel) {
        // Only marked here; beginFrame still has to report the end before the slot can be used
        // again.
        t->ended = true;
        t->canceled = action == TouchAction::Cancel;
    }
}

void Input::injectGamepadButton(GamepadButton b, bool down) {
    if (b < GamepadButton::Count) st().pad[size_t(b)].set(down);
}

void Input::injectGamepadAxis(GamepadAxis a, float value) {
    if (a >= GamepadAxis::Count) return;
    State& s = st();
    value = std::isfinite(value) ? clamp(value, -1.0f, 1.0f) : 0.0f;
    s.padAxes[size_t(a)] = value;
    // A trigger also acts as a button, so bindings such as Kick2 on GB::LeftTrigger work from the
    // axis value.
    if (a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger) {
        Edge& e = s.pad[size_t(a == GamepadAxis::LeftTrigger ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger)];
        // On the way up 0.45 does not press; after 0.6 has pressed it, 0.45 keeps it pressed and
        // 0.4 lets go.
        e.set(value > 0.5f || (e.raw && value > 0.4f));  // a little hysteresis against chatter
    }
}

// Goes through set() instead of clearing, so inputs that were held still show Up in the next
// frame. Touches and injected buttons and axes are left as they are.
void Input::releaseAll() {
    State& s = st();
    for (Edge& e : s.keys) e.set(false);
    for (Edge& e : s.mouse) e.set(false);
    for (Edge& e : s.pad) e.set(false);
    s.padAxes.fill(0);
}

// ---- the frame --------------------------------------------------------------

void Input::beginFrame(float dt) {
    State& s = st();
    for (Edge& e : s.keys) e.step();
    for (Edge& e : s.mouse) e.step();
    for (Edge& e : s.pad) e.step();
    s.takenKeys.fill(false);
    s.takenPad.fill(false);
    s.mouseFrame = s.mouseAccum;
    s.mouseAccum = {};
    s.wheelFrame = s.wheelAccum;
    s.wheelAccum = {};

    s.touchCount = 0;
    for (size_t i = 0; i < s.slots.size(); ++i) {
        TouchSlot& t = s.slots[i];
        if (!t.used) continue;
        if (t.endReported) { t = TouchSlot{}; continue; }
        Touch& out = s.touches[s.touchCount++];
        out.fingerId = int(i);
        out.position = t.pos;
        out.deltaPosition = t.pos - t.framePos;
        if (t.began) { out.phase = TouchPhase::Began; t.began = false; }  // an end already seen shows next frame
        else if (t.ended) { out.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended; t.endReported = true; }
        else out.phase = t.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        t.moved = false;
        t.framePos = t.pos;
    }

    for (VButton& b : s.buttons) {
        b.injected.step();
        bool h = b.injected.held;
        for (Key k : b.keys) h = h || s.keys[size_t(k)].held;
        for (GamepadButton p : b.pads) h = h || s.pad[size_t(p)].held;
        for (int m : b.mouse) h = h || (m >= 0 && m < kMouseButtons && s.mouse[size_t(m)].held);
        b.down = h && !b.held;
        b.up = !h && b.held;
        b.held = h;
    }

    for (VAxis& a : s.axes) {
        const AxisBinding& c = a.cfg;
        bool pos = false, neg = false;
        for (Key k : c.positive) pos = pos || s.keys[size_t(k)].held;
        for (Key k : c.negative) neg = neg || s.keys[size_t(k)].held;
        for (GamepadButton p : c.gamepadPositive) pos = pos || s.pad[size_t(p)].held;
        for (GamepadButton p : c.gamepadNegative) neg = neg || s.pad[size_t(p)].held;
        float target = float(pos) - float(neg);
        if (target != 0) {
            if (c.snap && a.keyValue * target < 0) a.keyValue = 0;
            a.keyValue = towards(a.keyValue, target, c.sensitivity * dt);
        } else {
            a.keyValue = towards(a.keyValue, 0, c.gravity * dt);
        }
        float analog = 0;
        for (AnalogSource src : c.analog) analog = largest(analog, analogValue(s, src, c));
        a.raw = largest(largest(target, analog), a.injected);
        a.value = largest(largest(a.keyValue, analog), a.injected);
    }
}

void Input::reset() {
    State& s = st();
    s.keys.fill(Edge{});
    s.mouse.fill(Edge{});
    s.pad.fill(Edge{});
    s.takenKeys.fill(false);
    s.takenPad.fill(false);
    s.padAxes.fill(0);
    s.mousePos = s.mouseAccum = s.mouseFrame = s.wheelAccum = s.wheelFrame = {};
    s.havePos = false;
    s.slots.fill(TouchSlot{});
    s.touchCount = 0;
    s.warned.clear();
    resolve(s, s.bindings);
}

void Input::setBindings(const InputBindings& b) { resolve(st(), b); }
const InputBindings& Input::bindings() { return st().bindings; }

// The file is merged over the defaults, not over the current bindings, so changes made by an
// earlier setBindings are lost.
void Input::loadUserSettings() { setBindings(InputBindings::loadSettings(InputBindings::userSettingsPath())); }

}  // namespace rt
