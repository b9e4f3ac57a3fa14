// The one registry of component types: creation by type name, scene-editable fields,
// handlers callable by name (buttons, scene events, Invoke), sequences by name and
// class-wide fields ("GameManager.instance"). A component declares them once:
//
//   static void describe(Describe<DoorTrigger>& d) {
//       d.field<&DoorTrigger::openSeconds>("openSeconds");
//       d.handler<&DoorTrigger::OnTapOpen>("OnTapOpen");
//   }
//
// and its folder's register.cpp adds it: `r.add<DoorTrigger>("DoorTrigger");`.
// Fields and arguments travel as Values (value.h): no JSON library behind this header, so
// the hundreds of files that declare components compile without one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/object.h"
#include "platform/core/value.h"

namespace rt {

// Resolves references in scene data: {"ref": id} in scene files, paths in the driver.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The object a reference names; null with err set when it cannot be resolved.
    // A null value is an empty reference (returns null, err empty).
    virtual GameObject* object(const Value& ref, std::string& err) = 0;
};

// How a field type reads from and writes to a Value (the shapes of a scene file). Specialise
// for new field types.
template <class T, class Enable = void>
struct Codec;

// ---- handlers -------------------------------------------------------------

enum class ArgKind { None, Int, Float, String, Bool, Object };
using HandlerArg = std::variant<std::monostate, int, float, std::string, bool, ObjectRef<GameObject>>;

struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    void (*call)(Component&, const HandlerArg&) = nullptr;
};

// Converts a value to the argument a handler takes; err set on a mismatch.
HandlerArg handlerArgFromValue(ArgKind kind, const Value& j, RefResolver* refs, std::string& err);

// Old object -> copy, while a template is copied (Instantiate).
struct CloneMap {
    std::map<const GameObject*, GameObject*> objects;
    std::map<const Component*, Component*> components;
    GameObject* map(GameObject* o) const { auto it = objects.find(o); return it == objects.end() ? o : it->second; }
    Component* map(Component* c) const { auto it = components.find(c); return it == components.end() ? c : it->second; }
};

// How a field is copied into a copy of its object: plain assignment, except references,
// which follow the copy when they point inside the copied tree.
template <class T> struct Copier { static void copy(const T& s, T& d, const CloneMap&) { d = s; } };
template <class T> struct Copier<ObjectRef<T>> {
    static void copy(const ObjectRef<T>& s, ObjectRef<T>& d, const CloneMap& m) {
        T* p = s.get();
        if (!p) { d.reset(); return; }
        if constexpr (std::is_same_v<T, GameObject>) d = m.map(p);
        else d = static_cast<T*>(m.map(static_cast<Component*>(p)));
    }
};
template <class T> struct Copier<std::vector<T>> {
    static void copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) Copier<T>::copy(s[i], d[i], m);
    }
};
template <class T, size_t N> struct Copier<std::array<T, N>> {
    static void copy(const std::array<T, N>& s, std::array<T, N>& d, const CloneMap& m) {
        for (size_t i = 0; i < N; ++i) Copier<T>::copy(s[i], d[i], m);
    }
};

struct FieldInfo {
    std::string name;
    void (*copy)(const Component& src, Component& dst, const CloneMap& map) = nullptr;
    Value (*get)(const Component&) = nullptr;
    // Returns an empty string on success, else what was wrong with the value.
    std::string (*set)(Component&, const Value&, RefResolver*) = nullptr;
};

struct SequenceInfo {
    std::string name;
    Sequence (*start)(Component&) = nullptr;
};

struct TypeInfo {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    std::vector<SequenceInfo> sequences;
    bool hasFixedUpdate = false, hasUpdate = false, hasLateUpdate = false;

    const FieldInfo* field(std::string_view n) const;
    // Handlers may be overloaded by argument: one name, one handler per argument kind.
    const HandlerInfo* handler(std::string_view n) const;  // the first of that name
    const HandlerInfo* handler(std::string_view n, ArgKind kind) const;
    // The overload a scene or driver argument selects (null: the one without argument).
    const HandlerInfo* handlerFor(std::string_view n, const Value& arg) const;
    const SequenceInfo* sequence(std::string_view n) const;
};

struct StaticInfo {
    std::string name;  // "Class.field"
    Value initial;     // what it held when first registered: the value a fresh run starts with
    std::function<Value()> get;
    std::function<std::string(const Value&, RefResolver*)> set;
    bool secret = false;  // a key or pass phrase: it can be set from outside but never read back
};

template <class T> class Describe;

class Registry {
public:
    template <class T> static TypeInfo& add(const std::string& name);
    static const TypeInfo* find(std::string_view name);
    static const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& types();
    static std::unique_ptr<Component> create(const TypeInfo& t);

    // A class-wide value reachable by "Class.field" (the driver's `static` command).
    // Only for values no component owns; a component's own go through Describe::staticField.
    template <auto Ptr> static void addStatic(const std::string& name);
    template <class F> static void addStatic(const std::string& name, F* value);  // a table's entries
    static const StaticInfo* findStatic(std::string_view name);
    // Marks a registered value as a secret (the driver sets it but never shows it).
    static void keepSecret(std::string_view name);
    static const std::map<std::string, StaticInfo, std::less<>>& statics();
    // Every class-wide value back to what it held when registered (tests run each case from a
    // fresh run's values this way); one line per value that would not take it.
    static std::vector<std::string> restoreStatics();

    template <class T> static const TypeInfo* of();

private:
    static TypeInfo& slot(const std::string& name);
    static void addStaticInfo(StaticInfo s);
};

template <class T> const TypeInfo* Registry::of() { return TypeTag<T>::info; }

template <class M> struct MemberTraits;
// The one argument type of a handler (void for none), decayed: const std::string& -> std::string.
template <class P> struct HandlerArgOf;
template <class C> struct HandlerArgOf<void (C::*)()> { using type = void; };
template <class C, class A> struct HandlerArgOf<void (C::*)(A)> { using type = std::decay_t<A>; };
template <class C, class F> struct MemberTraits<F C::*> { using Class = C; using Field = F; };

template <class T>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    // Takes every field, handler and sequence of an already-registered base type.
    template <class Base> void base() {
        static_assert(std::is_base_of_v<Base, T>);
        const TypeInfo* b = Registry::of<Base>();
        if (!b) return;
        for (auto& f : b->fields) info_.fields.push_back(f);
        for (auto& h : b->handlers) info_.handlers.push_back(h);
        for (auto& s : b->sequences) info_.sequences.push_back(s);
    }

    template <auto Ptr> void field(const char* name) {
        using F = typename MemberTraits<decltype(Ptr)>::Field;
        FieldInfo f;
        f.name = name;
        f.get = [](const Component& c) { return Codec<F>::toValue(static_cast<const T&>(c).*Ptr); };
        f.set = [](Component& c, const Value& j, RefResolver* r) { return Codec<F>::fromValue(j, static_cast<T&>(c).*Ptr, r); };
        f.copy = [](const Component& s, Component& d, const CloneMap& m) {
            Copier<F>::copy(static_cast<const T&>(s).*Ptr, static_cast<T&>(d).*Ptr, m);
        };
        replace(info_.fields, std::move(f));
    }

    // A field whose component reacts once it is set from a scene file or the driver: `then`
    // (a method without argument) runs after each successful set.
    template <auto Ptr, auto Then> void field(const char* name) {
        field<Ptr>(name);
        for (FieldInfo& f : info_.fields) {
            if (f.name != name) continue;
            f.set = [](Component& c, const Value& j, RefResolver* r) {
                using F = typename MemberTraits<decltype(Ptr)>::Field;
                std::string e = Codec<F>::fromValue(j, static_cast<T&>(c).*Ptr, r);
                if (e.empty()) (static_cast<T&>(c).*Then)();
                return e;
            };
        }
    }

    template <auto Ptr> void handler(const char* name) {
        HandlerInfo h;
        h.name = name;
        using P = decltype(Ptr);
        using A = typename HandlerArgOf<P>::type;
        if constexpr (std::is_void_v<A>) {
            h.arg = ArgKind::None;
            h.call = [](Component& c, const HandlerArg&) { (static_cast<T&>(c).*Ptr)(); };
        } else if constexpr (std::is_same_v<A, bool>) {
            h.arg = ArgKind::Bool;
            h.call = [](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*Ptr)(std::get<bool>(a)); };
        } else if constexpr (std::is_same_v<A, int>) {
            h.arg = ArgKind::Int;
            h.call = [](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*Ptr)(std::get<int>(a)); };
        } else if constexpr (std::is_same_v<A, float>) {
            h.arg = ArgKind::Float;
            h.call = [](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*Ptr)(std::get<float>(a)); };
        } else if constexpr (std::is_same_v<A, std::string>) {
            h.arg = ArgKind::String;
            h.call = [](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*Ptr)(std::get<std::string>(a)); };
        } else if constexpr (std::is_same_v<A, GameObject*>) {
            h.arg = ArgKind::Object;
            h.call = [](Component& c, const HandlerArg& a) { (static_cast<T&>(c).*Ptr)(std::get<ObjectRef<GameObject>>(a).get()); };
        } else {
            static_assert(sizeof(P) == 0, "handlers take no argument or one int, float, string, bool or GameObject*");
        }
        for (auto& x : info_.handlers)
            if (x.name == h.name && x.arg == h.arg) { x = std::move(h); return; }
        info_.handlers.push_back(std::move(h));
    }

    template <auto Ptr> void sequence(const char* name) {
        SequenceInfo s;
        s.name = name;
        s.start = [](Component& c) -> Sequence { return (static_cast<T&>(c).*Ptr)(); };
        replace(info_.sequences, std::move(s));
    }

    // A class-wide field of this type, reachable as "<TypeName>.<name>".
    template <auto Ptr> void staticField(const char* name) { Registry::addStatic<Ptr>(info_.name + "." + name); }

private:
    template <class V, class E> static void replace(V& list, E e) {
        for (auto& x : list)
            if (x.name == e.name) { x = std::move(e); return; }
        list.push_back(std::move(e));
    }
    TypeInfo& info_;
};

template <class T> TypeInfo& Registry::add(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& t = slot(name);
    t.name = name;
    t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    // Only types that override a step join its per-frame list.
    t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    TypeTag<T>::info = &t;
    Describe<T> d(t);
    if constexpr (requires { T::describe(d); }) T::describe(d);
    return t;
}

template <auto Ptr> void Registry::addStatic(const std::string& name) { addStatic(name, Ptr); }

template <class F> void Registry::addStatic(const std::string& name, F* value) {
    StaticInfo s;
    s.name = name;
    s.get = [value]() { return Codec<F>::toValue(*value); };
    s.set = [value](const Value& j, RefResolver* r) { return Codec<F>::fromValue(j, *value, r); };
    s.initial = s.get();
    addStaticInfo(std::move(s));
}

// ---- codecs ---------------------------------------------------------------

std::string typeMismatch(const char* want, const Value& got);

template <> struct Codec<int> {
    static Value toValue(int v) { return v; }
    static std::string fromValue(const Value& j, int& v, RefResolver*) {
        auto w = j.whole(INT32_MIN, INT32_MAX);
        if (!w) return typeMismatch("a whole number from -2147483648 to 2147483647", j);
        v = int(*w);
        return {};
    }
};
template <> struct Codec<float> {
    static Value toValue(float v) { return v; }
    static std::string fromValue(const Value& j, float& v, RefResolver*) {
        auto f = j.finiteFloat();
        if (!f) return typeMismatch("a number within float range", j);
        v = *f;
        return {};
    }
};
template <> struct Codec<double> {
    static Value toValue(double v) { return v; }
    static std::string fromValue(const Value& j, double& v, RefResolver*) {
        if (!j.isNumber()) return typeMismatch("a number", j);
        v = j.asDouble();
        return {};
    }
};
template <> struct Codec<bool> {
    static Value toValue(bool v) { return v; }
    static std::string fromValue(const Value& j, bool& v, RefResolver*) {
        if (!j.isBool()) return typeMismatch("true or false", j);
        v = j.asBool();
        return {};
    }
};
template <> struct Codec<std::string> {
    static Value toValue(const std::string& v) { return v; }
    static std::string fromValue(const Value& j, std::string& v, RefResolver*) {
        if (!j.isString()) return typeMismatch("a string", j);
        v = j.asString();
        return {};
    }
};

std::string floatsFromValue(const Value& j, float* out, size_t n, const char* what);

template <> struct Codec<Vec2> {
    static Value toValue(Vec2 v) { return Value::array({v.x, v.y}); }
    static std::string fromValue(const Value& j, Vec2& v, RefResolver*) { return floatsFromValue(j, &v.x, 2, "[x, y]"); }
};
template <> struct Codec<Vec3> {
    static Value toValue(Vec3 v) { return Value::array({v.x, v.y, v.z}); }
    static std::string fromValue(const Value& j, Vec3& v, RefResolver*) { return floatsFromValue(j, &v.x, 3, "[x, y, z]"); }
};
template <> struct Codec<Vec4> {
    static Value toValue(Vec4 v) { return Value::array({v.x, v.y, v.z, v.w}); }
    static std::string fromValue(const Value& j, Vec4& v, RefResolver*) { return floatsFromValue(j, &v.x, 4, "[x, y, z, w]"); }
};
// Rotations are written as Euler angles in degrees [x, y, z]; [x, y, z, w] is read as a quaternion.
template <> struct Codec<Quat> {
    static Value toValue(Quat q) { Vec3 e = q.eulerAngles(); return Value::array({e.x, e.y, e.z}); }
    static std::string fromValue(const Value& j, Quat& q, RefResolver*);
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct Codec<Color> {
    static Value toValue(Color c) { return Value::array({c.r, c.g, c.b, c.a}); }
    static std::string fromValue(const Value& j, Color& c, RefResolver*);
};

// Enums: written as their integer value, read from an integer or, where EnumNames
// is specialised, from the name.
template <class E> struct EnumNames { static constexpr std::array<const char*, 0> names{}; };
template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Value toValue(E v) { return int(v); }
    static std::string fromValue(const Value& j, E& v, RefResolver*) {
        auto& names = EnumNames<E>::names;
        if (j.isNumber()) {
            // Named enums take only their names' indices: a name table is read by value.
            auto w = names.empty() ? j.whole(INT32_MIN, INT32_MAX) : j.whole(0, int64_t(names.size()) - 1);
            if (!w) return typeMismatch("an enum value", j);
            v = E(int(*w));
            return {};
        }
        if (j.isString()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (j.asString() == names[i]) { v = E(int(i)); return {}; }
            return "unknown enum value " + j.dump();
        }
        return typeMismatch("an enum value", j);
    }
};

template <class T> struct Codec<std::vector<T>> {
    static Value toValue(const std::vector<T>& v) {
        Value a = Value::array();
        for (const auto& e : v) a.push(Codec<T>::toValue(e));
        return a;
    }
    static std::string fromValue(const Value& j, std::vector<T>& v, RefResolver* r) {
        if (!j.isArray()) return typeMismatch("an array", j);
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e = Codec<T>::fromValue(j[i], out[i], r);
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        }
        v = std::move(out);
        return {};
    }
};

// An optional value: null when there is none.
template <class T> struct Codec<std::optional<T>> {
    static Value toValue(const std::optional<T>& v) { return v ? Codec<T>::toValue(*v) : Value(); }
    static std::string fromValue(const Value& j, std::optional<T>& v, RefResolver* r) {
        if (j.isNull()) { v.reset(); return {}; }
        T t{};
        std::string e = Codec<T>::fromValue(j, t, r);
        if (e.empty()) v = std::move(t);
        return e;
    }
};

template <class T, size_t N> struct Codec<std::array<T, N>> {
    static Value toValue(const std::array<T, N>& v) {
        Value a = Value::array();
        for (const auto& e : v) a.push(Codec<T>::toValue(e));
        return a;
    }
    static std::string fromValue(const Value& j, std::array<T, N>& v, RefResolver* r) {
        if (!j.isArray() || j.size() != N) return "expected an array of " + std::to_string(N) + ", got " + j.dump();
        for (size_t i = 0; i < N; ++i) {
            std::string e = Codec<T>::fromValue(j[i], v[i], r);
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        }
        return {};
    }
};

// References: {"ref": id} (scene files) or an object path (driver); null is empty.
// A reference to a component resolves the object, then the first component of that type.
template <class T> struct Codec<ObjectRef<T>> {
    static Value toValue(const ObjectRef<T>& v) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return p->path();
        else return static_cast<const Component*>(p)->gameObject().path();
    }
    static std::string fromValue(const Value& j, ObjectRef<T>& v, RefResolver* r) {
        if (j.isNull()) { v.reset(); return {}; }
        if (!r) return "references cannot be resolved here";
        std::string err;
        GameObject* o = r->object(j, err);
        if (!o) return err.empty() ? "dangling reference " + j.dump() : err;
        if constexpr (std::is_same_v<T, GameObject>) {
            v = o;
        } else {
            T* c = o->template GetComponent<T>();
            if (!c) return "object '" + o->name + "' has no component of the referenced type";
            v = c;
        }
        return {};
    }
};

template <class T> struct Codec<AssetRef<T>> {
    static Value toValue(const AssetRef<T>& v) { return v.name.empty() ? Value() : Value(v.name); }
    static std::string fromValue(const Value& j, AssetRef<T>& v, RefResolver*) {
        if (j.isNull()) { v = {}; return {}; }
        if (!j.isString()) return typeMismatch("an asset name", j);
        std::string err;
        AssetRef<T> a;
        a.name = j.asString();
        a.ptr = Assets::load<T>(a.name, err);
        if (!a.ptr) return err.empty() ? "unknown asset '" + a.name + "'" : err;
        v = std::move(a);
        return {};
    }
};

// ---- events ---------------------------------------------------------------

// One handler bound in the scene: a component's method by name, with an optional
// argument; or the object itself ("GameObject": SetActive(bool)).
struct Binding {
    ObjectRef<GameObject> object;
    const TypeInfo* type = nullptr;  // null: the GameObject pseudo-target
    const HandlerInfo* handler = nullptr;
    HandlerArg arg;
    std::string describe() const;
};

// A list of bindings run in order: buttons' clicks, scene events.
// Scene form: [{"target": {"ref": 3}, "component": "GameManager", "method": "StartGame", "arg": 1}]
class Event {
public:
    std::vector<Binding> bindings;
    void invoke() const;
    bool empty() const { return bindings.empty(); }
};

template <> struct Copier<Event> {
    static void copy(const Event& s, Event& d, const CloneMap& m) {
        d = s;
        for (auto& b : d.bindings) {
            b.object = m.map(b.object.get());
            if (auto* o = std::get_if<ObjectRef<GameObject>>(&b.arg)) *o = m.map(o->get());
        }
    }
};

template <> struct Codec<Event> {
    static Value toValue(const Event& e);
    static std::string fromValue(const Value& j, Event& e, RefResolver* r);
};

// Runs a handler on a component now, as a button or event would. Returns an error text, or "".
std::string callHandler(Component& c, std::string_view method, const Value& args, RefResolver* refs);

}  // namespace rt
