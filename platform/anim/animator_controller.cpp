// Reading and checking animator controllers. A controller that would misbehave at run time
// (a condition on a missing parameter, a transition that could fire every frame, a clip
// nobody made) is refused at load with one line naming the file and the entry.
#include "platform/anim/animator_controller.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"

namespace rt {

using Json = nlohmann::json;

const char* paramTypeName(ParamType t) {
    switch (t) {
        case ParamType::Trigger: return "trigger";
        case ParamType::Bool: return "bool";
        case ParamType::Int: return "int";
        case ParamType::Float: return "float";
    }
    // Reached only when t holds a value outside the four enumerators. The names above are the
    // spellings readParameter accepts for "type", and readCondition puts them in its messages.
    return "?";
}

int AnimatorController::parameterIndex(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return int(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view n) const {
    // A leading layer name and dot are dropped before the search: with layerName "Base Layer",
    // "Base Layer.Idle" loses its first 11 characters and is looked up as "Idle". The size must
    // exceed prefix plus dot, so a bare "Base Layer." is left as it stands and no name is cut down
    // to nothing.
    if (n.size() > layerName.size() + 1 && n.substr(0, layerName.size()) == layerName && n[layerName.size()] == '.')
        n.remove_prefix(layerName.size() + 1);
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

namespace {

// Reserved word of the "from" field. readState refuses it as a state name, so readTransition can
// tell the two apart by comparing text.
constexpr const char* kAnyState = "Any State";

// Collects the first problem; later checks are skipped once one is found.
struct Reader {
    std::string source;
    std::string err;

    // Returns false in every case, so a check can record its message and leave with one "return
    // fail(...)". An empty where, used for top-level fields, drops its colon from the message.
    bool fail(const std::string& where, const std::string& what) {
        if (err.empty()) err = source + ": " + where + (where.empty() ? "" : ": ") + what;
        return false;
    }
    // A misspelt key has to be an error here because the optional readers below treat an absent
    // key as fine: "lenght" would otherwise leave the default length in force without a word.
    bool onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys) {
        if (!j.is_object()) return fail(where, "expected an object, got " + j.dump());
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) return fail(where, "unknown key '" + it.key() + "'");
        }
        return true;
    }
    // An absent optional key leaves out untouched, so the value the caller put there beforehand is
    // the default. An empty string passes; callers that need text test for it themselves.
    bool str(const Json& j, const char* key, std::string& out, const std::string& where, bool required) {
        auto it = j.find(key);
        if (it == j.end()) return required ? fail(where, std::string("missing '") + key + "'") : true;
        if (!it->is_string()) return fail(where, std::string("'") + key + "' must be a string");
        out = it->get<std::string>();
        return true;
    }
    bool num(const Json& j, const char* key, float& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        // JSON text has no way to write NaN, but a Json value built in code can hold one, and it
        // would slip through range checks of the form "x < 0".
        if (!it->is_number() || !std::isfinite(it->get<double>())) return fail(where, std::string("'") + key + "' must be a number");
        out = it->get<float>();
        return true;
    }
    bool flag(const Json& j, const char* key, bool& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) return fail(where, std::string("'") + key + "' must be true or false");
        out = it->get<bool>();
        return true;
    }
};

bool readParameter(Reader& r, const Json& j, size_t i, AnimatorController& c) {
    std::string where = "parameters[" + std::to_string(i) + "]";
    if (!r.onlyKeys(j, where, {"name", "type", "default", "comment"})) return false;
    AnimatorParameter p;
    std::string type;
    if (!r.str(j, "name", p.name, where, true) || !r.str(j, "type", type, where, true)) return false;
    where += " ('" + p.name + "')";
    if (p.name.empty()) return r.fail(where, "empty name");
    // Lookups return the first match, so a second parameter of the same name could never be
    // reached by name.
    if (c.parameterIndex(p.name) >= 0) return r.fail(where, "declared twice");
    if (type == "trigger") p.type = ParamType::Trigger;
    else if (type == "bool") p.type = ParamType::Bool;
    else if (type == "int") p.type = ParamType::Int;
    else if (type == "float") p.type = ParamType::Float;
    else return r.fail(where, "type must be trigger, bool, int or float, not '" + type + "'");
    if (auto d = j.find("default"); d != j.end()) {
        switch (p.type) {
            case ParamType::Trigger: return r.fail(where, "a trigger has no default (it starts unset)");
            case ParamType::Bool:
                if (!d->is_boolean()) return r.fail(where, "the default of a bool is true or false");
                p.defaultBool = d->get<bool>();
                break;
            case ParamType::Int:
                // Tests the stored JSON type, not the value: 1 is accepted while 1.0 is refused.
                // The float case below takes both.
                if (!d->is_number_integer()) return r.fail(where, "the default of an int is an integer");
                p.defaultInt = d->get<int>();
                break;
            case ParamType::Float:
                if (!d->is_number()) return r.fail(where, "the default of a float is a number");
                p.defaultFloat = d->get<float>();
                break;
        }
    }
    // The position in this vector is the parameter's identity: states and conditions store it as
    // an index, so entries may be appended but not reordered or removed once states are being
    // read.
    c.parameters.push_back(std::move(p));
    return true;
}

// Resolves a name to an index that is certain to be a float parameter. On -1 the error is already
// recorded, so callers only have to return false; use says in the message which role the name was
// meant for.
int floatParameter(Reader& r, const AnimatorController& c, const std::string& name, const std::string& where, const char* use) {
    int i = c.parameterIndex(name);
    if (i < 0) { r.fail(where, std::string(use) + " '" + name + "': no such parameter"); return -1; }
    if (c.parameters[size_t(i)].type != ParamType::Float) { r.fail(where, std::string(use) + " '" + name + "' must be a float parameter"); return -1; }
    return i;
}

// Fills clip and length and leaves threshold to the caller. The clip must already be in the
// library, since the lookup happens now and the motion keeps the pointer.
bool readMotion(Reader& r, const Json& j, const std::string& where, AnimatorMotion& m) {
    std::string clipName;
    if (!r.str(j, "clip", clipName, where, true)) return false;
    m.clip = findClip(clipName);
    if (!m.clip) return r.fail(where, "no clip named '" + clipName + "'");
    // Set before the optional "length" is read, so the clip's own duration is the default: a 0.8
    // second clip stays at 0.8 unless the entry gives, say, 1.2.
    m.length = m.clip->length;
    if (!r.num(j, "length", m.length, where)) return false;
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // lengths.
    if (!(m.length > 0)) return r.fail(where, "'length' must be above 0 seconds");
    return true;
}

// Parameters must have been read before this runs, because the blend and speed parameters are
// turned into indices here. The state is built locally and appended at the end, so a refused entry
// never reaches c.states.
bool readState(Reader& r, const Json& j, size_t i, AnimatorController& c) {
    std::string where = "states[" + std::to_string(i) + "]";
    if (!r.onlyKeys(j, where, {"name", "tag", "clip", "length", "blend", "loop", "speed", "speedParameter", "mirror", "final", "comment"}))
        return false;
    AnimatorState s;
    if (!r.str(j, "name", s.name, where, true)) return false;
    where += " ('" + s.name + "')";
    if (s.name.empty() || s.name == kAnyState) return r.fail(where, "a state needs a name other than \"Any State\"");
    // The lookup ignores the layer prefix, so "Base Layer.Idle" declared after "Idle" also counts
    // as a repeat under the default layer name.
    if (c.stateIndex(s.name) >= 0) return r.fail(where, "declared twice");
    if (!r.str(j, "tag", s.tag, where, false)) return false;
    bool hasClip = j.contains("clip"), hasBlend = j.contains("blend");
    // The two flags are equal when both keys are given or neither is; both cases are refused,
    // which leaves exactly one source of motions below.
    if (hasClip == hasBlend) return r.fail(where, "give either 'clip' or 'blend'");
    if (hasClip) {
        AnimatorMotion m;
        // The state object itself serves as the motion object here, so its "clip" and "length" go
        // through the same checks as an entry of a blend.
        if (!readMotion(r, j, where, m)) return false;
        s.motions.push_back(m);
    } else {
        const Json& b = j["blend"];
        std::string bw = where + ": blend";
        if (!r.onlyKeys(b, bw, {"parameter", "motions"})) return false;
        std::string param;
        if (!r.str(b, "parameter", param, bw, true)) return false;
        s.blendParameter = floatParameter(r, c, param, bw, "blend parameter");
        if (s.blendParameter < 0) return false;
        auto ms = b.find("motions");
        if (ms == b.end() || !ms->is_array() || ms->empty()) return r.fail(bw, "'motions' must be a non-empty array");
        for (size_t k = 0; k < ms->size(); ++k) {
            std::string mw = bw + ".motions[" + std::to_string(k) + "]";
            const Json& mj = (*ms)[k];
            if (!r.onlyKeys(mj, mw, {"clip", "threshold", "length"})) return false;
            AnimatorMotion m;
            if (!readMotion(r, mj, mw, m)) return false;
            // num accepts an absent key, so without this test a forgotten threshold would quietly
            // become 0.
            if (!mj.contains("threshold")) return r.fail(mw, "missing 'threshold'");
            if (!r.num(mj, "threshold", m.threshold, mw)) return false;
            // Strictly rising: 0, 0.5, 1 passes, while 0, 0.5, 0.5 is refused at the third motion.
            // Two motions on one value would both claim full weight there.
            if (!s.motions.empty() && m.threshold <= s.motions.back().threshold)
                return r.fail(mw, "thresholds must rise from one motion to the next");
            s.motions.push_back(m);
        }
    }
    if (j.contains("length")) {
        if (s.motions.size() != 1) return r.fail(where, "'length' retimes a single clip; give blend motions their own 'length'");
    }
    // The default comes from the first motion's clip, even in a blend, and an explicit "loop" then
    // overrides it. front() is valid because both branches above leave at least one motion or
    // return.
    s.loop = s.motions.front().clip->loop;
    if (!r.flag(j, "loop", s.loop, where) || !r.num(j, "speed", s.speed, where) || !r.flag(j, "mirror", s.mirror, where) ||
        !r.flag(j, "final", s.final, where))
        return false;
    if (auto sp = j.find("speedParameter"); sp != j.end()) {
        if (!sp->is_string()) return r.fail(where, "'speedParameter' must be a string");
        s.speedParameter = floatParameter(r, c, sp->get<std::string>(), where, "speed parameter");
        // Here -1 means the lookup failed. A state without the key skips this block and keeps -1
        // as its "no multiplier" value.
        if (s.speedParameter < 0) return false;
    }
    // Transitions refer to states by position, so the file's order becomes the numbering.
    c.states.push_back(std::move(s));
    return true;
}

// Both spellings are reduced to a parameter name, a mode name and an optional threshold, and then
// share one set of checks against the parameter's type. The parameter index is written to out
// before those checks are done, so out means nothing when this returns false.
bool readCondition(Reader& r, const Json& j, const std::string& where, const AnimatorController& c, AnimatorCondition& out) {
    // Either {"parameter": "Kick", "mode": "Equals", "threshold": 1} or ["Kick", "Equals", 1].
    std::string param, mode;
    float threshold = 0;
    bool hasThreshold = false;
    if (j.is_array()) {
        // The size tests come first because indexing a const JSON array past its end is undefined.
        if (j.size() < 2 || j.size() > 3 || !j[0].is_string() || !j[1].is_string() || (j.size() == 3 && !j[2].is_number()))
            return r.fail(where, "a condition is [parameter, mode] or [parameter, mode, threshold], got " + j.dump());
        param = j[0].get<std::string>();
        mode = j[1].get<std::string>();
        // Presence is tracked apart from the value, since 0 is a perfectly good threshold and
        // cannot stand for "none given".
        if (j.size() == 3) { threshold = j[2].get<float>(); hasThreshold = true; }
    } else {
        if (!r.onlyKeys(j, where, {"parameter", "mode", "threshold"})) return false;
        if (!r.str(j, "parameter", param, where, true) || !r.str(j, "mode", mode, where, true)) return false;
        hasThreshold = j.contains("threshold");
        if (!r.num(j, "threshold", threshold, where)) return false;
    }
    out.parameter = c.parameterIndex(param);
    if (out.parameter < 0) return r.fail(where, "condition on '" + param + "': no such parameter");
    ParamType t = c.parameters[size_t(out.parameter)].type;
    struct ModeName { const char* name; ConditionMode mode; };
    static constexpr ModeName kModes[] = {{"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
                                          {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
                                          {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    bool known = false;
    for (const ModeName& m : kModes)
        if (mode == m.name) { out.mode = m.mode; known = true; }
    // Has to come before the type check: out.mode still holds its default, If, when nothing
    // matched, so a misspelt mode on a trigger would otherwise be taken for If.
    if (!known) return r.fail(where, "mode must be If, IfNot, Greater, Less, Equals or NotEqual, not '" + mode + "'");
    bool fits = false;
    switch (t) {
        case ParamType::Trigger: fits = out.mode == ConditionMode::If; break;
        case ParamType::Bool: fits = out.mode == ConditionMode::If || out.mode == ConditionMode::IfNot; break;
        // Relies on the order of ConditionMode, where Greater, Less, Equals and NotEqual follow If
        // and IfNot. A mode inserted after Greater would be accepted for ints without any change
        // here.
        case ParamType::Int: fits = out.mode >= ConditionMode::Greater; break;
        // Floats get no equality modes, as a computed float seldom lands exactly on a given value.
        case ParamType::Float: fits = out.mode == ConditionMode::Greater || out.mode == ConditionMode::Less; break;
    }
    if (!fits) return r.fail(where, "mode " + mode + " does not apply to the " + paramTypeName(t) + " '" + param + "'");
    bool numeric = t == ParamType::Int || t == ParamType::Float;
    if (numeric && !hasThreshold) return r.fail(where, "condition on '" + param + "' needs a threshold");
    if (!numeric && hasThreshold) return r.fail(where, "a " + std::string(paramTypeName(t)) + " condition takes no threshold");
    // An int never equals 1.5, so Equals would never hold and NotEqual would always hold. Greater
    // and Less may use fractions: Greater 1.5 is first met at 2.
    if (t == ParamType::Int && (out.mode == ConditionMode::Equals || out.mode == ConditionMode::NotEqual) &&
        threshold != std::floor(threshold))
        return r.fail(where, "an int compared for equality needs a whole threshold");
    out.threshold = threshold;
    return true;
}

// One entry may name several source states. Its settings are read once into t, and each source
// then receives its own copy. Needs the complete state list, since both ends are looked up by
// name.
bool readTransition(Reader& r, const Json& j, size_t i, AnimatorController& c) {
    std::string where = "transitions[" + std::to_string(i) + "]";
    if (!r.onlyKeys(j, where, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf", "comment"}))
        return false;
    std::vector<std::string> from;
    auto f = j.find("from");
    if (f == j.end()) return r.fail(where, "missing 'from'");
    if (f->is_string()) {
        from.push_back(f->get<std::string>());
    } else if (f->is_array() && !f->empty()) {
        for (const Json& e : *f) {
            if (!e.is_string()) return r.fail(where, "'from' lists state names");
            from.push_back(e.get<std::string>());
        }
    } else {
        return r.fail(where, "'from' is a state name, a list of them, or \"Any State\"");
    }
    std::string to;
    if (!r.str(j, "to", to, where, true)) return false;
    AnimatorTransition t;
    t.to = c.stateIndex(to);
    // "Any State" is refused as a destination by this same test, because no state can carry that
    // name.
    if (t.to < 0) return r.fail(where, "no state named '" + to + "' to go to");
    if (!r.flag(j, "hasExitTime", t.hasExitTime, where) || !r.num(j, "exitTime", t.exitTime, where) ||
        !r.num(j, "duration", t.duration, where) || !r.num(j, "offset", t.offset, where) ||
        !r.flag(j, "canTransitionToSelf", t.canTransitionToSelf, where))
        return false;
    // There is no upper bound, because on a looping state an exit time of 1 or more counts cycles:
    // 2.5 is halfway through the third.
    if (t.exitTime < 0) return r.fail(where, "'exitTime' cannot be negative");
    if (t.duration < 0) return r.fail(where, "'duration' cannot be negative");
    if (t.offset < 0 || t.offset > 1) return r.fail(where, "'offset' is a normalised time, 0 to 1");
    // Asks the JSON rather than t, whose exitTime is 1 even when the entry never mentioned it.
    if (j.contains("exitTime") && !t.hasExitTime) return r.fail(where, "'exitTime' given but 'hasExitTime' is not true");
    if (auto cs = j.find("conditions"); cs != j.end()) {
        if (!cs->is_array()) return r.fail(where, "'conditions' must be an array");
        for (size_t k = 0; k < cs->size(); ++k) {
            AnimatorCondition cond;
            if (!readCondition(r, (*cs)[k], where + ".conditions[" + std::to_string(k) + "]", c, cond)) return false;
            t.conditions.push_back(cond);
        }
    }
    // Either one is enough: an exit time alone makes the transition wait for that point in the
    // state, and conditions alone make it wait for them.
    if (t.conditions.empty() && !t.hasExitTime) return r.fail(where, "no condition and no exit time: it would fire every frame");
    for (const std::string& src : from) {
        AnimatorTransition copy = t;
        copy.label = src + " -> " + to;
        if (src == kAnyState) {
            // Sources earlier in the list may already have received their copies by now. That
            // partial result is never seen, as fromJson drops the whole controller on any failure.
            if (from.size() != 1) return r.fail(where, "\"Any State\" cannot share a 'from' list");
            c.anyState.push_back(std::move(copy));
            continue;
        }
        if (t.canTransitionToSelf) return r.fail(where, "'canTransitionToSelf' is for Any State transitions");
        int s = c.stateIndex(src);
        if (s < 0) return r.fail(where, "no state named '" + src + "' to leave");
        // Appending keeps the file's order, which is the priority order among the transitions
        // leaving a state.
        c.states[size_t(s)].transitions.push_back(std::move(copy));
    }
    return true;
}

}  // namespace

// The reading order matters: the layer name first, because stateIndex strips it; then parameters,
// which states refer to; then states, which the entry and the transitions refer to. Each step
// resolves names into indices in the parts already read.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& j, const std::string& source, std::string& err) {
    Reader r{source, {}};
    auto c = std::make_shared<AnimatorController>();
    auto refuse = [&]() -> std::shared_ptr<AnimatorController> {
        err = r.err;
        return nullptr;
    };
    if (!r.onlyKeys(j, "", {"name", "layer", "parameters", "states", "entry", "transitions", "comment"})) return refuse();
    if (!r.str(j, "name", c->name, "", false) || !r.str(j, "layer", c->layerName, "", false)) return refuse();
    // Null means either that the key is absent, which is no error by itself, or that it is not an
    // array, which is recorded in r.err. Callers have to look at r.err to tell the two apart.
    auto arr = [&](const char* key) -> const Json* {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) { r.fail(key, "must be an array"); return nullptr; }
        return &*it;
    };
    if (const Json* ps = arr("parameters"))
        for (size_t i = 0; i < ps->size(); ++i)
            if (!readParameter(r, (*ps)[i], i, *c)) return refuse();
    const Json* ss = arr("states");
    // Catches a "parameters" or "states" that is not an array. If both are wrong, the message is
    // about "parameters", since the first failure is kept.
    if (!r.err.empty()) return refuse();
    if (!ss || ss->empty()) {
        r.fail("states", "a controller needs at least one state");
        return refuse();
    }
    for (size_t i = 0; i < ss->size(); ++i)
        if (!readState(r, (*ss)[i], i, *c)) return refuse();
    // Without an "entry" key the first state listed is the starting one.
    std::string entry = c->states.front().name;
    if (!r.str(j, "entry", entry, "", false)) return refuse();
    c->entry = c->stateIndex(entry);
    if (c->entry < 0) {
        r.fail("entry", "no state named '" + entry + "'");
        return refuse();
    }
    if (const Json* ts = arr("transitions"))
        for (size_t i = 0; i < ts->size(); ++i)
            if (!readTransition(r, (*ts)[i], i, *c)) return refuse();
    // Needed for a "transitions" that is not an array: arr returned null, so the loop was skipped
    // and only r.err shows the failure.
    if (!r.err.empty()) return refuse();
    return c;
}

// Reduces the accepted spellings to one base name, then reads and checks that file. Returns null
// with err set when the name, the file or its content is refused.
std::shared_ptr<AnimatorController> loadAnimatorController(const std::string& name, std::string& err) {
    std::string base = name;
    // The prefix goes first and the extension second: "animators/fighter.json" becomes
    // "fighter.json" and then "fighter".
    if (base.rfind("animators/", 0) == 0) base = base.substr(10);
    if (base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0) base.resize(base.size() - 5);
    // Tested after the prefix is gone, so its slash is allowed but no other. What remains cannot
    // name a subfolder or a parent folder.
    if (base.empty() || base.find_first_of("/\\") != std::string::npos || base.find("..") != std::string::npos) {
        err = "animator controller '" + name + "': expected a plain name such as \"fighter\"";
        return nullptr;
    }
    std::string source = "animators/" + base + ".json";
    auto j = readJsonFile(Engine::contentDir() + "/" + source, err, true);
    if (!j) {
        err = source + ": " + err;
        return nullptr;
    }
    std::shared_ptr<AnimatorController> c;
    if (!readGuarded(err, [&] { return bool(c = AnimatorController::fromJson(*j, source, err)); })) {
        // Messages from fromJson already begin with the source, so it is added only to an error
        // that lacks it.
        if (err.find(source) == std::string::npos) err = source + ": " + err;
        return nullptr;
    }
    // A controller whose file gives no name, or an empty one, takes the file's base name.
    if (c && c->name.empty()) c->name = base;
    return c;
}

}  // namespace rt
