/*
 * Turns the scene's objective lists to and from JSON. Each reader first refuses a non-object or an
 * unknown key, then reads the keys it knows, going from a level down to its objectives and their
 * objects through the vector codecs. An empty string means success and any other string is the
 * error, so the first failure skips the steps after it. The caller's value is assigned only at the
 * end, so refused input leaves it as it was.
 */
#include "missions/Objective.h"

namespace rt {

namespace {

// Checks that j is an object with no keys beyond `known`.
std::string checkKeys(const Json& j, std::initializer_list<const char*> known) {
    if (!j.is_object()) return typeMismatch("an object", j);
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (const char* n : known) ok |= k == n;
        if (!ok) return "unknown key '" + k + "'";
    }
    return {};
}

// An absent key counts as success and leaves out untouched, at its default. A failure gets the key
// put in front, so nested readers build up a path to the bad value.
template <class T> std::string readKey(const Json& j, const char* key, T& out, RefResolver* r) {
    if (!j.contains(key)) return {};
    std::string e = Codec<T>::fromJson(j[key], out, r);
    return e.empty() ? e : std::string(key) + ": " + e;
}

}  // namespace

Json Codec<AssociatedObject>::toJson(const AssociatedObject& v) {
    return {{"DisableOnNext", v.DisableOnNext}, {"AObject", Codec<ObjectRef<GameObject>>::toJson(v.AObject)}};
}

std::string Codec<AssociatedObject>::fromJson(const Json& j, AssociatedObject& v, RefResolver* r) {
    AssociatedObject out;
    std::string e = checkKeys(j, {"DisableOnNext", "AObject"});
    if (e.empty()) e = readKey(j, "DisableOnNext", out.DisableOnNext, r);
    if (e.empty()) e = readKey(j, "AObject", out.AObject, r);
    if (e.empty()) v = std::move(out);
    return e;
}

Json Codec<Objective>::toJson(const Objective& v) {
    return {{"type", Codec<ObjectiveTypes>::toJson(v.type)}, {"AsociatedObjects", Codec<std::vector<AssociatedObject>>::toJson(v.AsociatedObjects)}};
}

std::string Codec<Objective>::fromJson(const Json& j, Objective& v, RefResolver* r) {
    Objective out;
    std::string e = checkKeys(j, {"type", "AsociatedObjects"});
    if (e.empty()) e = readKey(j, "type", out.type, r);
    // Bounds the enum to Secure..Rescue: a type read as 3 ends in "type: no objective kind 3", and
    // the objects are not read.
    if (e.empty() && (int(out.type) < 0 || int(out.type) > 2)) e = "type: no objective kind " + std::to_string(int(out.type));
    if (e.empty()) e = readKey(j, "AsociatedObjects", out.AsociatedObjects, r);
    if (e.empty()) v = std::move(out);
    return e;
}

Json Codec<Level>::toJson(const Level& v) { return {{"All", Codec<std::vector<Objective>>::toJson(v.All)}}; }

std::string Codec<Level>::fromJson(const Json& j, Level& v, RefResolver* r) {
    Level out;
    std::string e = checkKeys(j, {"All"});
    if (e.empty()) e = readKey(j, "All", out.All, r);
    if (e.empty()) v = std::move(out);
    return e;
}

}  // namespace rt
