// The type registry, the codecs that are not templates, and scene event bindings.
#include "platform/core/describe.h"

#include "platform/core/log.h"

namespace rt {

namespace {
// Keeps two process-wide tables, of component types and of registered statics, and converts
// loosely typed Values into fields, handler arguments and event bindings. The fromValue codecs
// return an empty string on success and otherwise the reason for refusing. An event's bindings are
// resolved as they are read: object, type, handler and converted argument are all settled in
// Codec<Event>::fromValue, which leaves Event::invoke to check only that the object and its
// component still exist. callHandler picks and converts in the same way for a single call by name.
// Nothing here takes a lock, so callers must not use the tables or fire events from several
// threads at once.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& typeMap() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> m;
    return m;
}
// Being a local static, the map is built on first use, so registrations made by other files'
// static initialisers work in whatever order those run. std::less<> lets a string_view be looked
// up without building a string.
std::map<std::string, StaticInfo, std::less<>>& staticMap() {
    static std::map<std::string, StaticInfo, std::less<>> m;
    return m;
}
}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const HandlerInfo* TypeInfo::handler(std::string_view n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}
const HandlerInfo* TypeInfo::handler(std::string_view n, ArgKind kind) const {
    for (auto& h : handlers)
        if (h.name == n && h.arg == kind) return &h;
    return nullptr;
}

// Picks an overload by the argument's own type. The whole number 3 prefers an Int handler and
// falls back to a Float one, while 2.5 tries Float alone; a string may also be meant as a
// reference to an object. The result is null only if no handler has the name.
const HandlerInfo* TypeInfo::handlerFor(std::string_view n, const Value& arg) const {
    auto pick = [&](std::initializer_list<ArgKind> kinds) -> const HandlerInfo* {
        for (ArgKind k : kinds)
            if (const HandlerInfo* h = handler(n, k)) return h;
        return nullptr;
    };
    const HandlerInfo* h = nullptr;
    if (arg.isNull()) h = pick({ArgKind::None});
    else if (arg.isBool()) h = pick({ArgKind::Bool});
    else if (arg.isInt()) h = pick({ArgKind::Int, ArgKind::Float});
    else if (arg.isNumber()) h = pick({ArgKind::Float});
    else if (arg.isString()) h = pick({ArgKind::String, ArgKind::Object});
    else if (arg.isObject()) h = pick({ArgKind::Object});
    return h ? h : handler(n);  // no overload fits: the first, whose argument check will say why
}

const SequenceInfo* TypeInfo::sequence(std::string_view n) const {
    for (auto& s : sequences)
        if (s.name == n) return &s;
    return nullptr;
}

// Components and bindings hold plain pointers to a TypeInfo, so asking again for a name returns
// the same object, to be filled in further, and not a new one.
TypeInfo& Registry::slot(const std::string& name) {
    auto& m = typeMap();
    auto it = m.find(name);
    if (it != m.end()) return *it->second;
    auto t = std::make_unique<TypeInfo>();
    TypeInfo& ref = *t;
    m.emplace(name, std::move(t));
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) {
    auto& m = typeMap();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Registry::types() { return typeMap(); }

std::unique_ptr<Component> Registry::create(const TypeInfo& t) {
    if (!t.create) return nullptr;
    auto c = t.create();
    // Set only after construction, so type() is still null inside a component's constructor.
    c->type_ = &t;
    return c;
}

void Registry::addStaticInfo(StaticInfo s) {
    // Registered again (a second register call): the first value stays the start-up one.
    auto it = staticMap().find(s.name);
    if (it != staticMap().end()) s.initial = std::move(it->second.initial);
    // std::move is just a cast here: the key is looked up from s.name before the assignment
    // empties s.
    staticMap()[s.name] = std::move(s);
}

// Puts the statics back to their start-up values. One that refuses its value doesn't stop the
// others; its name and reason go into the returned list. The setters get no RefResolver.
std::vector<std::string> Registry::restoreStatics() {
    std::vector<std::string> refused;
    for (auto& [name, s] : staticMap())
        if (std::string err = s.set(s.initial, nullptr); !err.empty()) refused.push_back(name + ": " + err);
    return refused;
}

const StaticInfo* Registry::findStatic(std::string_view name) {
    auto it = staticMap().find(name);
    return it == staticMap().end() ? nullptr : &it->second;
}

void Registry::keepSecret(std::string_view name) {
    if (auto it = staticMap().find(name); it != staticMap().end()) it->second.secret = true;
}

const std::map<std::string, StaticInfo, std::less<>>& Registry::statics() { return staticMap(); }

// ---- codecs -------------------------------------------------------------------

std::string typeMismatch(const char* want, const Value& got) {
    std::string shown = got.dump();
    // Keeps messages short: a dump of 61 or more bytes is cut to 57 plus three dots, 60 in all.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    return std::string("expected ") + want + ", got " + shown;
}

// Needs exactly n numbers. Elements are written as they are read, so when a later one is refused
// the earlier ones have already changed out; a caller that must keep its old value on failure
// reads into a local first.
std::string floatsFromValue(const Value& j, float* out, size_t n, const char* what) {
    if (!j.isArray() || j.size() != n) return typeMismatch(what, j);
    for (size_t i = 0; i < n; ++i) {
        auto f = j[i].finiteFloat();
        if (!f) return typeMismatch(what, j);
        out[i] = *f;
    }
    return {};
}

// The length decides the form: four elements are a quaternion, normalised because hand-written
// numbers seldom have unit length, and everything else is read as Euler angles, so a list of two
// gets the Euler message.
std::string Codec<Quat>::fromValue(const Value& j, Quat& q, RefResolver*) {
    if (j.isArray() && j.size() == 4) {
        float v[4];
        std::string e = floatsFromValue(j, v, 4, "[x, y, z, w]");
        if (!e.empty()) return e;
        q = Quat{v[0], v[1], v[2], v[3]}.normalized();
        return {};
    }
    Vec3 e;
    std::string err = floatsFromValue(j, &e.x, 3, "Euler angles [x, y, z] in degrees");
    if (!err.empty()) return err;
    q = Quat::euler(e);
    return {};
}

std::string Codec<Color>::fromValue(const Value& j, Color& c, RefResolver*) {
    if (j.isString()) {
        std::string s = j.asString();
        if (s.size() != 7 && s.size() != 9) return typeMismatch("\"#rrggbb\" or \"#rrggbbaa\"", j);
        if (s[0] != '#') return typeMismatch("\"#rrggbb\"", j);
        // std::stoul would stop quietly at the first bad character and throw if there were no
        // digit at all, so each one is checked beforehand. At most eight hex digits remain, which
        // fit in 32 bits.
        for (size_t i = 1; i < s.size(); ++i)
            if (!isxdigit(static_cast<unsigned char>(s[i]))) return typeMismatch("\"#rrggbb\"", j);
        uint32_t v = uint32_t(std::stoul(s.substr(1), nullptr, 16));
        // With eight digits red is the top byte and alpha the lowest: "#ff800040" gives 1, 0.502,
        // 0 and 0.251.
        if (s.size() == 9) c = {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
        else c = Color::fromHex(v);
        return {};
    }
    if (j.isArray() && j.size() == 3) {
        float v[3];
        std::string e = floatsFromValue(j, v, 3, "[r, g, b]");
        if (!e.empty()) return e;
        c = {v[0], v[1], v[2], 1};
        return {};
    }
    // Also the way out for any other shape, whose error then names the four-number form.
    return floatsFromValue(j, &c.r, 4, "[r, g, b, a]");
}

// The kind decides which alternative the result holds. On failure a value still comes back, so
// callers must look at err before using it.
HandlerArg handlerArgFromValue(ArgKind kind, const Value& j, RefResolver* refs, std::string& err) {
    err.clear();
    switch (kind) {
        case ArgKind::None:
            if (!j.isNull()) err = "takes no argument";
            return std::monostate{};
        case ArgKind::Int: {
            int v = 0;
            err = Codec<int>::fromValue(j, v, refs);
            return v;
        }
        case ArgKind::Float: {
            float v = 0;
            err = Codec<float>::fromValue(j, v, refs);
            return v;
        }
        case ArgKind::String: {
            std::string v;
            err = Codec<std::string>::fromValue(j, v, refs);
            return v;
        }
        case ArgKind::Bool: {
            bool v = false;
            err = Codec<bool>::fromValue(j, v, refs);
            return v;
        }
        case ArgKind::Object: {
            ObjectRef<GameObject> v;
            err = Codec<ObjectRef<GameObject>>::fromValue(j, v, refs);
            return v;
        }
    }
    return std::monostate{};
}

static Value argToValue(const HandlerArg& a) {
    return std::visit([](const auto& v) -> Value {
        using V = std::decay_t<decltype(v)>;
        // No argument and a reference to a vanished object both turn into null, and
        // Codec<Event>::toValue then leaves "arg" out.
        if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<V, ObjectRef<GameObject>>) return v.get() ? Value(v.get()->path()) : Value();
        else return v;
    }, a);
}

// ---- events -------------------------------------------------------------------

std::string Binding::describe() const {
    std::string target = object.get() ? object.get()->path() : "(missing object)";
    // A binding without a type is the built-in SetActive of the object itself, which has no
    // registry entry to take names from.
    return target + ":" + (type ? type->name : "GameObject") + "." + (handler ? handler->name : "SetActive");
}

void Event::invoke() const {
    // A copy: a handler may change the list it was called from (e.g. rebinding a button). The
    // copies live in buffers kept per nesting depth, so firing an event allocates nothing once
    // its buffer has grown to the list's size.
    constexpr int kDepths = 8;
    static std::vector<Binding> buffers[kDepths];
    static int depth = 0;
    std::vector<Binding> deeper;
    // A handler that fires another event gets the next buffer, so the outer loop's list stays
    // untouched. From the ninth nested level on, the local vector is used, at the cost of an
    // allocation.
    std::vector<Binding>& list = depth < kDepths ? buffers[depth] : deeper;
    list.assign(bindings.begin(), bindings.end());
    ++depth;
    // Lowers the depth on every way out, including an exception from a handler; otherwise later
    // events would use ever deeper buffers.
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth};
    for (const Binding& b : list) {
        GameObject* o = b.object.get();
        if (!o) {
            Log::warning("event: skipped " + b.describe() + ": its object is gone");
            continue;
        }
        if (!b.type) {
            // std::get throws unless arg holds a bool, so whoever builds a binding without a type
            // must store one, as the codec does.
            o->SetActive(std::get<bool>(b.arg));
            continue;
        }
        // Looked up at each firing because the binding stores only the type: the component may
        // have been removed or replaced since the event was read.
        Component* c = o->GetComponent(*b.type);
        if (!c) {
            Log::warning("event: skipped " + b.describe() + ": no such component");
            continue;
        }
        b.handler->call(*c, b.arg);
    }
}

Value Codec<Event>::toValue(const Event& e) {
    Value a = Value::array();
    for (const Binding& b : e.bindings) {
        Value j;
        j["target"] = b.object.get() ? Value(b.object.get()->path()) : Value();
        j["component"] = b.type ? b.type->name : "GameObject";
        j["method"] = b.handler ? b.handler->name : "SetActive";
        Value arg = argToValue(b.arg);
        if (!arg.isNull()) j["arg"] = arg;
        a.push(std::move(j));
    }
    return a;
}

std::string Codec<Event>::fromValue(const Value& j, Event& e, RefResolver* r) {
    if (!j.isArray()) return typeMismatch("a list of bindings", j);
    // Bindings collect here and replace e only after the last one has passed, so an error in any
    // of them leaves the old event whole.
    Event out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Value& b = j[i];
        std::string at = "binding " + std::to_string(i) + ": ";
        if (!b.isObject() || !b.contains("target") || !b["component"].isString() || !b["method"].isString())
            return at + "needs \"target\", \"component\" and \"method\"";
        Binding bind;
        std::string err;
        if (!r) return at + "references cannot be resolved here";
        GameObject* o = r->object(b["target"], err);
        if (!o) return at + (err.empty() ? "target is not set" : err);
        bind.object = o;
        std::string comp = b["component"].asString();
        std::string method = b["method"].asString();
        Value arg = b["arg"];
        if (comp == "GameObject") {
            if (method != "SetActive") return at + "GameObject has no handler '" + method + "' (only SetActive)";
            bool v = false;
            err = Codec<bool>::fromValue(arg, v, r);
            if (!err.empty()) return at + "SetActive: " + err;
            bind.arg = v;
        } else {
            bind.type = Registry::find(comp);
            if (!bind.type) return at + "unknown component type '" + comp + "'";
            // Chosen by the argument's type first; if no overload fits, the conversion below fails
            // and supplies the reason.
            bind.handler = bind.type->handlerFor(method, arg);
            if (!bind.handler) return at + comp + " has no handler '" + method + "'";
            bind.arg = handlerArgFromValue(bind.handler->arg, arg, r, err);
            if (!err.empty()) return at + comp + "." + method + ": " + err;
        }
        out.bindings.push_back(std::move(bind));
    }
    e = std::move(out);
    return {};
}

// The argument may come bare or in a list: 5 and [5] mean the same, null and [] mean none, and [1,
// 2] is refused. The handler runs only once its argument has converted without error.
std::string callHandler(Component& c, std::string_view method, const Value& args, RefResolver* refs) {
    Value arg = nullptr;
    if (args.isArray()) {
        if (args.size() > 1) return "handlers take at most one argument";
        if (args.size() == 1) arg = args[0];
    } else if (!args.isNull()) {
        arg = args;
    }
    const HandlerInfo* h = c.type() ? c.type()->handlerFor(method, arg) : nullptr;
    if (!h) return std::string(c.typeName()) + " has no handler '" + std::string(method) + "'";
    std::string err;
    HandlerArg a = handlerArgFromValue(h->arg, arg, refs, err);
    if (!err.empty()) return std::string(c.typeName()) + "." + std::string(method) + ": " + err;
    h->call(c, a);
    return {};
}

}  // namespace rt
