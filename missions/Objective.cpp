/*
 * Converts the objective lists between their C++ structs and the scene's Value form, refusing
 * input that doesn't fit. Reading runs from the outside in: a Level passes its list to the vector
 * codec, and likewise an Objective its associated objects. Each fromValue fills a fresh local,
 * stops at the first error and assigns the result only if there was none, so a refused value
 * leaves the caller's object as it was.
 */
#include "missions/Objective.h"

namespace rt {

namespace {

// Checks that j is an object with no keys beyond `known`.
std::string checkKeys(const Value& j, std::initializer_list<const char*> known) {
    if (!j.isObject()) return typeMismatch("an object", j);
    for (auto& [k, v] : j.members()) {
        bool ok = false;
        for (const char* n : known) ok |= k == n;
        if (!ok) return "unknown key '" + k + "'";
    }
    return {};
}

// A missing key counts as success and leaves out at its default. An error gets the key put in
// front, so a nested failure reads as a path from the outer key inwards.
template <class T> std::string readKey(const Value& j, const char* key, T& out, RefResolver* r) {
    if (!j.contains(key)) return {};
    std::string e = Codec<T>::fromValue(j[key], out, r);
    return e.empty() ? e : std::string(key) + ": " + e;
}

}  // namespace

Value Codec<AssociatedObject>::toValue(const AssociatedObject& v) {
    return Value::object({{"DisableOnNext", v.DisableOnNext}, {"AObject", Codec<ObjectRef<GameObject>>::toValue(v.AObject)}});
}

std::string Codec<AssociatedObject>::fromValue(const Value& j, AssociatedObject& v, RefResolver* r) {
    AssociatedObject out;
    std::string e = checkKeys(j, {"DisableOnNext", "AObject"});
    if (e.empty()) e = readKey(j, "DisableOnNext", out.DisableOnNext, r);
    if (e.empty()) e = readKey(j, "AObject", out.AObject, r);
    if (e.empty()) v = std::move(out);
    return e;
}

Value Codec<Objective>::toValue(const Objective& v) {
    return Value::object({{"type", Codec<ObjectiveTypes>::toValue(v.type)}, {"AsociatedObjects", Codec<std::vector<AssociatedObject>>::toValue(v.AsociatedObjects)}});
}

std::string Codec<Objective>::fromValue(const Value& j, Objective& v, RefResolver* r) {
    Objective out;
    // The key is spelled with one s: "AssociatedObjects" would be refused as unknown.
    std::string e = checkKeys(j, {"type", "AsociatedObjects"});
    if (e.empty()) e = readKey(j, "type", out.type, r);
    // Catches an integer outside the enum, so 3 gives "type: no objective kind 3".
    if (e.empty() && (int(out.type) < 0 || int(out.type) > 2)) e = "type: no objective kind " + std::to_string(int(out.type));
    if (e.empty()) e = readKey(j, "AsociatedObjects", out.AsociatedObjects, r);
    if (e.empty()) v = std::move(out);
    return e;
}

Value Codec<Level>::toValue(const Level& v) { return Value::object({{"All", Codec<std::vector<Objective>>::toValue(v.All)}}); }

std::string Codec<Level>::fromValue(const Value& j, Level& v, RefResolver* r) {
    Level out;
    std::string e = checkKeys(j, {"All"});
    if (e.empty()) e = readKey(j, "All", out.All, r);
    if (e.empty()) v = std::move(out);
    return e;
}

}  // namespace rt
