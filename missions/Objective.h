// The objective lists of the objective tracker, as the scene holds them: per mission a
// Level, an ordered list of objectives, each with the scene objects that belong to it.
#pragma once

#include <array>
#include <vector>

#include "platform/core/describe.h"

namespace rt {

// Stored as an integer. Only Kill counts defeats; Secure and Rescue are completed by a checkpoint.
enum class ObjectiveTypes : int { Secure = 0, Kill = 1, Rescue = 2 };
template <> struct EnumNames<ObjectiveTypes> {
    static constexpr std::array<const char*, 3> names{"Secure", "Kill", "Rescue"};
};

struct AssociatedObject {
    bool DisableOnNext = false;       // switched off when the tracker moves past its objective
    ObjectRef<GameObject> AObject;    // for a Kill objective: one of the enemies to defeat
};

struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    std::vector<AssociatedObject> AsociatedObjects;  // a Kill objective's length is its enemy count
};

struct Level {
    std::vector<Objective> All;  // in the order they are played
};

// Scene form: {"DisableOnNext": true, "AObject": {"ref": 4}}, {"type": "Kill", "AsociatedObjects": [...]},
// {"All": [...]}. Keys left out keep their defaults; unknown keys refuse the value.
template <> struct Codec<AssociatedObject> {
    static Value toValue(const AssociatedObject& v);
    static std::string fromValue(const Value& j, AssociatedObject& v, RefResolver* r);
};
template <> struct Codec<Objective> {
    static Value toValue(const Objective& v);
    static std::string fromValue(const Value& j, Objective& v, RefResolver* r);
};
template <> struct Codec<Level> {
    static Value toValue(const Level& v);
    static std::string fromValue(const Value& j, Level& v, RefResolver* r);
};

// Copies of a scene (prefab instances) point at their own copies of the objects.
template <> struct Copier<AssociatedObject> {
    static void copy(const AssociatedObject& s, AssociatedObject& d, const CloneMap& m) {
        d.DisableOnNext = s.DisableOnNext;
        Copier<ObjectRef<GameObject>>::copy(s.AObject, d.AObject, m);
    }
};
template <> struct Copier<Objective> {
    static void copy(const Objective& s, Objective& d, const CloneMap& m) {
        d.type = s.type;
        Copier<std::vector<AssociatedObject>>::copy(s.AsociatedObjects, d.AsociatedObjects, m);
    }
};
template <> struct Copier<Level> {
    static void copy(const Level& s, Level& d, const CloneMap& m) { Copier<std::vector<Objective>>::copy(s.All, d.All, m); }
};

}  // namespace rt
