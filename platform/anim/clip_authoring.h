// Helpers for writing clips in code: poses from per-bone angles, keys, clips.
// Angles are degrees: pitch about x (+ leans the spine and head forward, - raises an arm or
// thigh forward, + bends a knee, - bends an elbow), roll about z (+ lifts a right limb out to
// the side), yaw about y (applied last; - turns the chest so the right shoulder comes forward).
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/anim/clip.h"

namespace rt::clips {

// A pose under construction.
class P {
public:
    P() = default;
    P(const Pose& base) : p_(base) {}  // NOLINT: builds on an existing pose
    // One bone, replacing whatever it had.
    P& set(Bone b, float pitch, float yaw = 0, float roll = 0) {
        p_[b].rotation = Quat::euler(pitch, yaw, roll);
        return *this;
    }
    // A right bone as given and its left twin mirrored (yaw and roll negated).
    P& both(Bone right, float pitch, float yaw = 0, float roll = 0) {
        set(right, pitch, yaw, roll);
        return set(mirrorBone(right), pitch, -yaw, -roll);
    }
    P& root(float x, float y, float z) {
        p_.root = {x, y, z};
        return *this;
    }
    P& rootY(float y) {
        p_.root.y = y;
        return *this;
    }
    operator Pose() const { return p_; }  // NOLINT
    const Pose& pose() const { return p_; }

private:
    Pose p_;
};

struct K {
    float time;
    Ease ease;
    Pose pose;
};

inline Clip clip(const char* name, float length, bool loop, std::initializer_list<K> keys, Vec3 rootVelocity = {}) {
    Clip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    c.rootVelocity = rootVelocity;
    for (const K& k : keys) c.keys.push_back({k.time, k.ease, k.pose});
    return c;
}

}  // namespace rt::clips
