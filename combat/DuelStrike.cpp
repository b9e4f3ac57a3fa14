// Sphere tests of the duel's blows and the struck-animator queue.
#include "combat/DuelStrike.h"

#include <cmath>

#include "platform/core/time.h"

namespace rt::duel {

void strike(const Collider& limb, std::string_view layerName, std::vector<Collider*>& out,
            std::vector<Collider*>& scratch) {
    const int layer = Physics::layer(layerName);
    if (layer < 0) return;
    Physics::OverlapSphereNonAlloc(limb.bounds().center, kStrikeRadius, scratch, 1 << layer);
    out.insert(out.end(), scratch.begin(), scratch.end());
}

GameObject* character(GameObject& o, std::string_view tag) {
    for (GameObject* g = &o; g; g = g->transform().parent())
        if (g->CompareTag(tag)) return g;
    return nullptr;
}

void face(Transform& who, Vec3 target) {
    const Vec3 d = target - who.position();
    if (d.x * d.x + d.z * d.z < 1e-10f) return;  // straight above or below: no heading to take
    who.setEulerAngles({0, std::atan2(d.x, d.z) * kRad2Deg, 0});  // duellists stand upright
}

namespace {
float g_slowScale = -1;  // the scale the duel set last; -1: none in force
}

void setSlowMotion(float scale) {
    Time::setTimeScale(scale);
    g_slowScale = scale;
}

bool slowMotionOn() { return g_slowScale >= 0 && Time::timeScale() == g_slowScale; }

void endSlowMotion() {
    if (slowMotionOn()) Time::setTimeScale(1);
    g_slowScale = -1;
}

void StruckQueue::push(Animator* a) {
    if (count_ == kRoom) popAndReset();
    ring_[(head_ + count_) % kRoom] = a;
    ++count_;
}

void StruckQueue::popAndReset() {
    if (count_ == 0) return;
    Animator* a = ring_[head_].get();
    ring_[head_] = nullptr;
    head_ = (head_ + 1) % kRoom;
    --count_;
    if (a) a->SetInteger("ReactionNumber", 0);
}

}  // namespace rt::duel
