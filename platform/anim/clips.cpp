// The clip library: sampling keyframes with easing, the shared stances, and the one list
// every controller names its clips from.
#include <algorithm>
#include <cmath>

#include "platform/anim/clip.h"
#include "platform/anim/clip_authoring.h"

namespace rt {

float applyEase(Ease e, float u) {
    u = clamp01(u);
    switch (e) {
        case Ease::Linear: return u;
        case Ease::In: return u * u;
        case Ease::Out: { float v = 1 - u; return 1 - v * v * v; }
        case Ease::InOut: return u * u * (3 - 2 * u);
    }
    return u;
}

void Clip::sample(float normalizedTime, Pose& out) const {
    if (keys.empty()) { out = Pose{}; return; }
    float u = loop ? normalizedTime - std::floor(normalizedTime) : clamp01(normalizedTime);
    float t = u * length;
    const ClipKey& last = keys.back();
    if (keys.size() == 1 || t <= keys.front().time) { out = keys.front().pose; return; }
    if (t >= last.time) {
        if (!loop || last.time >= length) { out = last.pose; return; }
        // The wrap: from the last key back to the first over the rest of the cycle.
        float span = length - last.time;
        blendPose(last.pose, keys.front().pose, applyEase(keys.front().ease, (t - last.time) / span), out);
        return;
    }
    // Few keys per clip: a linear walk beats a binary search here.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const ClipKey& a = keys[i - 1];
    const ClipKey& b = keys[i];
    float span = b.time - a.time;
    float w = span > 0 ? (t - a.time) / span : 1.0f;
    blendPose(a.pose, b.pose, applyEase(b.ease, w), out);
}

const std::vector<Clip>& clipLibrary() {
    static const std::vector<Clip> lib = [] {
        std::vector<Clip> v;
        clips::addLocomotionClips(v);
        clips::addCombatClips(v);
        clips::addStoryClips(v);
        return v;
    }();
    return lib;
}

const Clip* findClip(std::string_view name) {
    for (const Clip& c : clipLibrary())
        if (c.name == name) return &c;
    return nullptr;
}

namespace clips {

Pose relaxed() {
    return P()
        .both(Bone::UpperArmR, 2, 0, 7)
        .both(Bone::LowerArmR, -12)
        .both(Bone::UpperLegR, 0, 0, 2)
        .set(Bone::Spine, 1);
}

Pose guard() {
    // Orthodox: left foot and shoulder forward, right fist by the chin, left fist ahead of it.
    return P()
        .set(Bone::Hips, 0, 18, 0)
        .set(Bone::Spine, 8, 8, 0)
        .set(Bone::Head, -6, -24, 0)
        .set(Bone::UpperArmR, -34, -50, 0)
        .set(Bone::LowerArmR, -132)
        .set(Bone::UpperArmL, -55, 10, -14)
        .set(Bone::LowerArmL, -100)
        .set(Bone::UpperLegL, -22, -18, -4)
        .set(Bone::LowerLegL, 26)
        .set(Bone::UpperLegR, 12, -18, 6)
        .set(Bone::LowerLegR, 22)
        .root(0, -0.07f, 0);
}

Pose carryArms(const Pose& base) {
    return P(base)
        .both(Bone::UpperArmR, -52, -8, 10)
        .both(Bone::LowerArmR, -62)
        .set(Bone::Spine, -7)
        .set(Bone::Head, 8);
}

}  // namespace clips
}  // namespace rt
