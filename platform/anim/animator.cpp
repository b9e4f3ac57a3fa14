// The animator's state machine: parameters, transition checks, time, blending and root motion.
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace rt {

// Keeps a list of the enabled animators and steps each through its controller's states. A step
// moves the normalised time of the current state and, during a blend, of the next one; then it may
// fire a transition and move the object by root motion. Setters, queries and the step go through
// bind(), which resets the runtime state when the controller pointer has changed, so the stored
// state and parameter indices belong to the bound controller. stamp_ goes up when the pose may
// have changed, and sampleBones() blends again only then.
static std::vector<Animator*>& animators() {
    static std::vector<Animator*> v;
    return v;
}

const std::vector<Animator*>& Animator::enabledAnimators() { return animators(); }

// Walks by index and reads the size on each pass, so a list that changes length during a step
// cannot leave a stale iterator.
void Animator::advanceAll(float dt) {
    auto& v = animators();
    for (size_t i = 0; i < v.size(); ++i) v[i]->advance(dt);
}

void Animator::Awake() { bind(); }

// listIndex_ is this animator's place in the list, SIZE_MAX when it is not listed. The check keeps
// a second call from listing it twice, which would advance it twice a frame.
void Animator::OnEnable() {
    if (listIndex_ != SIZE_MAX) return;
    listIndex_ = animators().size();
    animators().push_back(this);
}

void Animator::OnDisable() {
    // State and parameters are kept: a character hidden for a cut-scene comes back as it was.
    if (listIndex_ == SIZE_MAX) return;
    // Removes in constant time by moving the last entry into the gap: taking A out of [A, B, C]
    // leaves [C, B], and C's index becomes 0. listIndex_ is cleared last because, when this
    // animator is itself the last entry, the line before writes to that same field.
    auto& v = animators();
    v[listIndex_] = v.back();
    v[listIndex_]->listIndex_ = listIndex_;
    v.pop_back();
    listIndex_ = SIZE_MAX;
}

// Leaves the list on destruction, so advanceAll() never meets a dangling pointer; does nothing
// when already disabled.
Animator::~Animator() { OnDisable(); }

// ---- state info -------------------------------------------------------------

bool AnimatorStateInfo::IsName(std::string_view n) const {
    if (!state) return false;
    if (n == state->name) return true;
    // The length test comes first and keeps the index of the dot in range. With layer "Base Layer"
    // (10 characters) and state "Idle" (4), the name must have 15 characters with the dot at index
    // 10.
    return n.size() == layerName.size() + 1 + state->name.size() && n.substr(0, layerName.size()) == layerName &&
           n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == state->name;
}

// An empty tag matches nothing, so asking for "" does not pick out untagged states.
bool AnimatorStateInfo::IsTag(std::string_view t) const { return state && !t.empty() && state->tag == t; }
// The view points into the controller's own state, so it must not outlive the controller.
std::string_view AnimatorStateInfo::name() const { return state ? std::string_view(state->name) : std::string_view(); }
std::string_view AnimatorStateInfo::tag() const { return state ? std::string_view(state->tag) : std::string_view(); }

// ---- binding and parameters ---------------------------------------------------

void Animator::warnOnce(std::string_view key, const std::string& line) const {
    // Keys are kept per animator and survive a change of controller. Parameter names are used as
    // they are, while the \x01 and \x02 prefixes keep fixed messages and state names from sharing
    // a key with them.
    for (const std::string& w : warned_)
        if (w == key) return;
    warned_.emplace_back(key);
    Log::warning(line);
}

// Const because queries may be the first to touch the animator; the fields it resets are mutable
// for that reason. It says nothing about a missing controller itself: param(), Play() and
// CrossFade() log that.
bool Animator::bind() const {
    const AnimatorController* c = controller.get();
    if (c == bound_) return c != nullptr;
    bound_ = c;
    inTransition_ = false;
    transition_ = nullptr;
    // Makes the cached pose stale, since it came from the previous controller.
    ++stamp_;
    if (!c) {
        values_.clear();
        cur_ = next_ = {};
        return false;
    }
    values_.assign(c->parameters.size(), Value{});
    for (size_t i = 0; i < c->parameters.size(); ++i) {
        const AnimatorParameter& p = c->parameters[i];
        // Only a Bool takes its default from defaultBool; a trigger starts unset, so binding
        // cannot fire a transition by a trigger.
        values_[i] = {p.defaultFloat, p.defaultInt, p.type == ParamType::Bool && p.defaultBool};
    }
    int start = c->entry;
    // A start state the controller lacks falls back to the entry state, with one warning.
    if (!startState.empty()) {
        int s = c->stateIndex(startState);
        if (s >= 0) start = s;
        else warnOnce("\x01start", "Animator on '" + gameObject().name + "': start state '" + startState + "' is not in controller '" + c->name + "'");
    }
    cur_ = {start, 0};
    next_ = {};
    return true;
}

// Turns a name into an index into values_, or -1 after a warning. An unknown name and a wrong type
// share the name as their key, so a name warns once whichever comes first.
int Animator::param(std::string_view name, ParamType want, bool boolAcceptsTrigger) const {
    if (!bind()) {
        warnOnce("\x01none", "Animator on '" + gameObject().name + "' has no controller");
        return -1;
    }
    int i = bound_->parameterIndex(name);
    if (i < 0) {
        warnOnce(name, "Animator on '" + gameObject().name + "': parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    ParamType t = bound_->parameters[size_t(i)].type;
    // The exception runs one way: the bool calls may work on a trigger, but the trigger calls
    // refuse a plain bool.
    if (t != want && !(boolAcceptsTrigger && want == ParamType::Bool && t == ParamType::Trigger)) {
        auto article = [](ParamType p) { return std::string(p == ParamType::Int ? "an " : "a ") + paramTypeName(p); };
        warnOnce(name, "Animator on '" + gameObject().name + "': parameter '" + std::string(name) + "' is " + article(t) +
                           ", not " + article(want));
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view n) {
    if (int i = param(n, ParamType::Trigger, false); i >= 0) values_[size_t(i)].b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = param(n, ParamType::Trigger, false); i >= 0) values_[size_t(i)].b = false;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (int i = param(n, ParamType::Bool, true); i >= 0) values_[size_t(i)].b = v;
}
// For a trigger this reads whether it is still waiting to be consumed. An unknown name reads as
// false.
bool Animator::GetBool(std::string_view n) const {
    int i = param(n, ParamType::Bool, true);
    return i >= 0 && values_[size_t(i)].b;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = param(n, ParamType::Int, false); i >= 0) values_[size_t(i)].i = v;
}
int Animator::GetInteger(std::string_view n) const {
    int i = param(n, ParamType::Int, false);
    return i >= 0 ? values_[size_t(i)].i : 0;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (int i = param(n, ParamType::Float, false); i >= 0) values_[size_t(i)].f = v;
}
float Animator::GetFloat(std::string_view n) const {
    int i = param(n, ParamType::Float, false);
    return i >= 0 ? values_[size_t(i)].f : 0.0f;
}
bool Animator::hasParameter(std::string_view n) const { return bind() && bound_->parameterIndex(n) >= 0; }

int Animator::parameterId(std::string_view n) const { return bind() ? bound_->parameterIndex(n) : -1; }

// A bad id or a wrong type is ignored without a warning. Range and type are all that is checked,
// so an id taken from one controller may point at a different parameter in another; fetch ids
// again after a change.
void Animator::SetFloat(int id, float v) {
    if (bind() && id >= 0 && size_t(id) < values_.size() && bound_->parameters[size_t(id)].type == ParamType::Float)
        values_[size_t(id)].f = v;
}
void Animator::SetInteger(int id, int v) {
    if (bind() && id >= 0 && size_t(id) < values_.size() && bound_->parameters[size_t(id)].type == ParamType::Int)
        values_[size_t(id)].i = v;
}
// Ruling out Int and Float leaves Bool and Trigger, the same pair the call by name accepts.
void Animator::SetBool(int id, bool v) {
    if (bind() && id >= 0 && size_t(id) < values_.size() && bound_->parameters[size_t(id)].type != ParamType::Int &&
        bound_->parameters[size_t(id)].type != ParamType::Float)
        values_[size_t(id)].b = v;
}

// ---- states ---------------------------------------------------------------------

Animator::Blend Animator::blendOf(const AnimatorState& s) const {
    // Picks the two neighbouring motions and the weight of the second. The default result, motion
    // 0 alone, serves states with a single motion or no blend parameter and values at or below the
    // first threshold.
    Blend b;
    size_t n = s.motions.size();
    if (n == 1 || s.blendParameter < 0) return b;
    float v = values_[size_t(s.blendParameter)].f;
    if (v <= s.motions.front().threshold) return b;
    // At or past the last threshold only the last motion plays, which also keeps i + 1 in range
    // below.
    if (v >= s.motions.back().threshold) { b.a = b.b = int(n - 1); return b; }
    size_t i = 0;
    while (i + 1 < n && s.motions[i + 1].threshold <= v) ++i;
    b.a = int(i);
    b.b = int(i + 1);
    // Thresholds must ascend. With 0, 2 and 6 and a value of 3, i stops at 1 and the weight is (3
    // - 2) / (6 - 2) = 0.25. The divisor is above zero because the search ends between a threshold
    // at or below the value and one above it.
    b.w = (v - s.motions[i].threshold) / (s.motions[i + 1].threshold - s.motions[i].threshold);
    return b;
}

// The length follows the blend: motions of 1 s and 2 s at weight 0.25 give 1.25 s.
float Animator::stateLength(const AnimatorState& s) const {
    Blend b = blendOf(s);
    return lerp(s.motions[size_t(b.a)].length, s.motions[size_t(b.b)].length, b.w);
}

// A 4 s state at speed 2 gains 0.5 of a cycle per second. The animator's own speed is left out,
// because advance() already has it in its time step.
float Animator::stateRate(const AnimatorState& s) const {
    float r = s.speed;
    if (s.speedParameter >= 0) r *= values_[size_t(s.speedParameter)].f;
    return r / stateLength(s);
}

Vec3 Animator::stateVelocity(const AnimatorState& s) const {
    // A retimed clip covers its ground in the new time: velocity scales with clip length / state length.
    Blend b = blendOf(s);
    auto vel = [&](int i) {
        const AnimatorMotion& m = s.motions[size_t(i)];
        // A 2 s clip moving at 1.5 m/s and retimed to 1 s moves at 3 m/s, so the feet still match
        // the ground.
        return m.clip->rootVelocity * (m.clip->length / m.length);
    };
    Vec3 v = lerp(vel(b.a), vel(b.b), b.w);
    float r = s.speed * (s.speedParameter >= 0 ? values_[size_t(s.speedParameter)].f : 1.0f);
    // Sideways motion flips along with the pose that samplePlaying() mirrors; otherwise the body
    // would drift against its steps.
    if (s.mirror) v.x = -v.x;
    return v * r;
}

AnimatorStateInfo Animator::info(const Playing& p) const {
    AnimatorStateInfo i;
    if (!bound_ || p.state < 0) return i;
    const AnimatorState& s = bound_->states[size_t(p.state)];
    i.state = &s;
    i.layerName = bound_->layerName;
    i.loop = s.loop;
    // The stored time of a state that does not loop goes on past 1, which exit times above 1 rely
    // on; only the reported value is clamped.
    i.normalizedTime = s.loop ? p.time : std::min(p.time, 1.0f);
    i.length = stateLength(s);
    i.speed = s.speed * (s.speedParameter >= 0 ? values_[size_t(s.speedParameter)].f : 1.0f) * speed;
    return i;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) {
        warnOnce("\x01layer", "Animator on '" + gameObject().name + "': only layer 0 exists");
        return {};
    }
    // Binding first lets a query made before Awake see the start state.
    bind();
    return info(cur_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0) {
        warnOnce("\x01layer", "Animator on '" + gameObject().name + "': only layer 0 exists");
        return {};
    }
    bind();
    // next_ keeps its old contents after a blend ends or is dropped, so inTransition_ decides
    // whether it means anything.
    return inTransition_ ? info(next_) : AnimatorStateInfo{};
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (layer != 0 || !bind() || !inTransition_) return {};
    return {transition_, transDuration_ > 0 ? clamp01(transElapsed_ / transDuration_) : 1.0f, transDuration_};
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && bind() && inTransition_; }

bool Animator::hasState(std::string_view n) const { return bind() && bound_->stateIndex(n) >= 0; }

void Animator::Play(std::string_view n, float normalizedTime) {
    if (!bind()) {
        warnOnce("\x01none", "Animator on '" + gameObject().name + "' has no controller");
        return;
    }
    int s = bound_->stateIndex(n);
    if (s < 0) {
        warnOnce("\x02" + std::string(n), "Animator on '" + gameObject().name + "': no state named '" + std::string(n) + "'");
        return;
    }
    // The jump happens at once and consumes no triggers. A negative start time becomes 0.
    cur_ = {s, std::max(0.0f, normalizedTime)};
    inTransition_ = false;
    transition_ = nullptr;
    ++stamp_;
}

void Animator::CrossFade(std::string_view n, float seconds) {
    // A blend without length is a plain jump, so a blend started below has a positive duration.
    if (seconds <= 0) { Play(n); return; }
    if (!bind()) {
        warnOnce("\x01none", "Animator on '" + gameObject().name + "' has no controller");
        return;
    }
    int s = bound_->stateIndex(n);
    if (s < 0) {
        warnOnce("\x02" + std::string(n), "Animator on '" + gameObject().name + "': no state named '" + std::string(n) + "'");
        return;
    }
    // During a running blend the old target is dropped and the new blend starts from cur_, not
    // from the half-blended pose. transition_ is null because no transition of the controller is
    // behind it.
    next_ = {s, 0};
    inTransition_ = true;
    transition_ = nullptr;
    transElapsed_ = 0;
    transDuration_ = seconds;
    ++stamp_;
}

void Animator::Rebind() {
    // Forgetting the bound controller makes bind() see a change and start afresh. A hold in
    // progress is not cleared.
    bound_ = nullptr;
    bind();
}

// ---- the step -------------------------------------------------------------------

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, so a transition without conditions passes and depends on its exit
    // time alone.
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[size_t(c.parameter)];
        ParamType type = bound_->parameters[size_t(c.parameter)].type;
        float x = type == ParamType::Int ? float(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater: ok = x > c.threshold; break;
            case ConditionMode::Less: ok = x < c.threshold; break;
            // Equals and NotEqual read the integer slot and cut the threshold to a whole number,
            // so 2.0 matches an Int of 2.
            case ConditionMode::Equals: ok = v.i == int(c.threshold); break;
            case ConditionMode::NotEqual: ok = v.i != int(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes the state's time from before the step, because a long step can jump over an exit point.
bool Animator::exitReached(const AnimatorTransition& t, float before) const {
    if (!t.hasExitTime) return true;
    const AnimatorState& s = bound_->states[size_t(cur_.state)];
    // Example for a loop with exit time 0.75: a step from 1.7 to 2.1 counts, since floor(1.35) = 1
    // is above floor(0.95) = 0, although the new cycle is only at 0.1. The next step, to 2.2, does
    // not count.
    float now = cur_.time;
    // Here time runs from entry into the state and the test stays true once passed: an exit time
    // of 2 on a loop means after two full cycles.
    if (!s.loop || t.exitTime >= 1) return now >= t.exitTime;
    // On a loop an exit time below 1 comes round every cycle: reached when this step crossed it
    // or the cycle is past it.
    return std::floor(now - t.exitTime) > std::floor(before - t.exitTime) || now - std::floor(now) >= t.exitTime;
}

void Animator::fire(const AnimatorTransition& t) {
    // Only triggers named by this transition are consumed; others stay set for a later one, and
    // bools keep their value.
    for (const AnimatorCondition& c : t.conditions)
        if (bound_->parameters[size_t(c.parameter)].type == ParamType::Trigger) values_[size_t(c.parameter)].b = false;
    ++stamp_;
    if (t.duration <= 0) {
        // The offset is the normalised time at which the target state starts.
        cur_ = {t.to, t.offset};
        inTransition_ = false;
        transition_ = nullptr;
        return;
    }
    next_ = {t.to, t.offset};
    inTransition_ = true;
    // Points into the bound controller, which is why bind() clears it when the controller changes.
    transition_ = &t;
    transElapsed_ = 0;
    transDuration_ = t.duration;
}

// The first transition that passes wins, so list order is priority, and those from any state come
// before the state's own. A final state ignores the any-state list.
void Animator::evaluate(float before) {
    const AnimatorState& s = bound_->states[size_t(cur_.state)];
    if (!s.final)
        for (const AnimatorTransition& t : bound_->anyState) {
            // Without this test a bool that stays true would restart its target state again and
            // again.
            if (t.to == cur_.state && !t.canTransitionToSelf) continue;
            if (exitReached(t, before) && conditionsHold(t)) { fire(t); return; }
        }
    for (const AnimatorTransition& t : s.transitions)
        if (exitReached(t, before) && conditionsHold(t)) { fire(t); return; }
}

void Animator::advance(float dt) {
    // Cleared before the early returns, so a frozen or held animator reports no movement.
    rootMotion_ = {};
    // Written as negated comparisons so that a NaN step or speed also stops here.
    if (!bind() || !(dt > 0) || !(speed > 0)) return;
    // A hold counts unscaled by the animator's speed and uses up whole steps: 0.05 s at steps of
    // 0.03 s skips two. stamp_ stays as it is, so the cached pose remains.
    if (holdLeft_ > 0) {
        holdLeft_ -= dt;
        return;
    }
    float d = dt * speed;
    const AnimatorState& cs = bound_->states[size_t(cur_.state)];
    Vec3 vel = stateVelocity(cs);
    float before = cur_.time;
    cur_.time += d * stateRate(cs);
    if (inTransition_) {
        const AnimatorState& ns = bound_->states[size_t(next_.state)];
        // The weight is taken before the elapsed time grows, so the first step of a blend moves at
        // the old state's velocity alone.
        float w = transDuration_ > 0 ? clamp01(transElapsed_ / transDuration_) : 1.0f;
        vel = lerp(vel, stateVelocity(ns), w);
        next_.time += d * stateRate(ns);
        transElapsed_ += d;
        if (transElapsed_ >= transDuration_) {
            cur_ = next_;
            // From here on the time belongs to the new state, so the old state's start time must
            // not be compared with it. evaluate() still runs in this step and may start the next
            // transition right away.
            before = cur_.time;
            inTransition_ = false;
            transition_ = nullptr;
        }
    }
    ++stamp_;
    if (!inTransition_) evaluate(before);
    if (applyRootMotion) {
        Transform& t = transform();
        // The velocity is in the object's own axes, so it is turned by the rotation into world
        // space. Using d makes the movement follow the animator's speed.
        rootMotion_ = t.rotation() * (vel * d);
        t.setPosition(t.position() + rootMotion_);
    }
}

void Animator::samplePlaying(const Playing& p, Pose& out) const {
    const AnimatorState& s = bound_->states[size_t(p.state)];
    // A loop wraps, so 2.25 samples at 0.25; other states stay on their last frame.
    float u = s.loop ? p.time - std::floor(p.time) : clamp01(p.time);
    Blend b = blendOf(s);
    // Both clips are sampled at the same fraction, which keeps motions of different lengths in
    // step. The second is skipped when it has no weight.
    s.motions[size_t(b.a)].clip->sample(u, out);
    if (b.w > 0 && b.b != b.a) {
        Pose other;
        s.motions[size_t(b.b)].clip->sample(u, other);
        blendPose(out, other, b.w, out);
    }
    if (s.mirror) out = mirrored(out);
}

const Pose& Animator::sampleBones() const {
    // The pointer check catches a controller swapped since the last bind(), which has not yet
    // raised stamp_. Setting a blend parameter does not raise it either, so the pose follows at
    // the next advance.
    if (poseStamp_ == stamp_ && bound_ == controller.get()) return pose_;
    if (!bind()) {
        pose_ = Pose{};
        return pose_;
    }
    samplePlaying(cur_, pose_);
    if (inTransition_) {
        // Sampled into a second buffer, since pose_ already holds the current state's half of the
        // blend.
        samplePlaying(next_, scratch_);
        blendPose(pose_, scratch_, transDuration_ > 0 ? clamp01(transElapsed_ / transDuration_) : 1.0f, pose_);
    }
    poseStamp_ = stamp_;
    return pose_;
}

// ---- runtime fields -------------------------------------------------------------

void Animator::addRuntimeFields(TypeInfo& t) {
    // Dropping earlier entries of these names first lets this run twice on a type without doubling
    // them.
    std::erase_if(t.fields, [](const FieldInfo& f) { return f.name == "state" || f.name == "parameters"; });
    FieldInfo state;
    state.name = "state";
    state.copy = [](const Component&, Component&, const CloneMap&) {};  // a copy starts at its own start state
    // Inside this class plain Value means the parameter slot, so the driver's value type is
    // written rt::Value.
    state.get = [](const Component& c) -> rt::Value {
        auto i = static_cast<const Animator&>(c).GetCurrentAnimatorStateInfo(0);
        return i.valid() ? rt::Value(std::string(i.name())) : rt::Value();
    };
    state.set = [](Component& c, const rt::Value& j, RefResolver*) -> std::string {
        auto& a = static_cast<Animator&>(c);
        if (!j.isString()) return typeMismatch("a state name", j);
        // Checked before Play() so that the caller gets the error as text instead of a logged
        // warning.
        if (!a.hasState(j.asString())) return "no state named '" + j.asString() + "'";
        a.Play(j.asString());
        return {};
    };
    t.fields.push_back(std::move(state));

    FieldInfo params;
    params.name = "parameters";
    // A copy does not take over the current values; it gets the controller's defaults when it
    // binds.
    params.copy = [](const Component&, Component&, const CloneMap&) {};
    params.get = [](const Component& c) -> rt::Value {
        auto& a = static_cast<const Animator&>(c);
        rt::Value out = rt::Value::object();
        if (!a.bind()) return out;
        for (size_t i = 0; i < a.bound_->parameters.size(); ++i) {
            const AnimatorParameter& p = a.bound_->parameters[i];
            const Value& v = a.values_[i];
            switch (p.type) {
                case ParamType::Trigger:
                case ParamType::Bool: out[p.name] = v.b; break;
                case ParamType::Int: out[p.name] = v.i; break;
                case ParamType::Float: out[p.name] = v.f; break;
            }
        }
        return out;
    };
    params.set = [](Component& c, const rt::Value& j, RefResolver*) -> std::string {
        auto& a = static_cast<Animator&>(c);
        if (!j.isObject()) return typeMismatch("an object of parameter values", j);
        if (!a.bind()) return "the animator has no controller";
        // Members are applied one by one, so those before a bad entry stay set when the error is
        // returned.
        for (const auto& [key, in] : j.members()) {
            int i = a.bound_->parameterIndex(key);
            if (i < 0) return "no parameter named '" + key + "'";
            const AnimatorParameter& p = a.bound_->parameters[size_t(i)];
            Value& v = a.values_[size_t(i)];
            switch (p.type) {
                case ParamType::Trigger:
                case ParamType::Bool:
                    if (!in.isBool()) return "'" + key + "' takes true or false";
                    // For a trigger, true arms it as SetTrigger() does and false clears it.
                    v.b = in.asBool();
                    break;
                case ParamType::Int:
                    if (!in.isInt()) return "'" + key + "' takes an integer";
                    v.i = int(in.asInt());
                    break;
                case ParamType::Float:
                    if (!in.isNumber()) return "'" + key + "' takes a number";
                    v.f = in.asFloat();
                    break;
            }
        }
        return {};
    };
    t.fields.push_back(std::move(params));
}

}  // namespace rt
