// The clip library: sampling keyframes with easing, and the one list every controller names
// its clips from.
#include <algorithm>
#include <cmath>

#include "platform/anim/clip.h"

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

namespace {
std::deque<Clip>& library() {
    static std::deque<Clip> lib;  // a deque: adding never moves the clips already held
    return lib;
}
}  // namespace

void addClips(std::vector<Clip> clips) {
    std::deque<Clip>& lib = library();
    for (Clip& c : clips) {
        auto same = std::find_if(lib.begin(), lib.end(), [&](const Clip& held) { return held.name == c.name; });
        if (same != lib.end()) *same = std::move(c);
        else lib.push_back(std::move(c));
    }
}

const std::deque<Clip>& clipLibrary() { return library(); }

const Clip* findClip(std::string_view name) {
    for (const Clip& c : library())
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace rt
