// The laser-beam weapon: ray, damage by handler name, the stretched bar, automatic fire.
#include "platform/kits/LaserBeam.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace rt {

// Switched on (again): no bar left over from before.
void LaserBeam::OnEnable() { hideBeam(); }

void LaserBeam::SetAutoFire(bool on) {
    if (on && !AutoFire) nextShotAt_ = Time::time();  // the first automatic shot at the next frame
    AutoFire = on;
}

void LaserBeam::Fire() {
    const Vec3 origin = transform().position();
    const Vec3 dir = transform().forward();
    const float range = Range > 0 ? Range : 0;
    RaycastHit hit;
    float reach = range;
    lastHit.reset();
    // Triggers (zones, pickups) do not stop a beam.
    if (range > 0 && Physics::Raycast(origin, dir, range, hit, LayerMask, QueryTriggerInteraction::Ignore)) {
        reach = hit.distance;
        if (GameObject* g = hit.gameObject()) {
            lastHit = g;
            damage(*g);
        }
    }
    lastDistance = reach;
    ++shots;
    showBeam(reach);
}

void LaserBeam::damage(GameObject& hit) {
    if (DamageHandler.empty()) return;
    for (GameObject* o = &hit; o; o = o->transform().parent()) {
        for (auto& c : o->components()) {
            const TypeInfo* t = c->type();
            if (!t || !c->enabled()) continue;
            if (const HandlerInfo* h = t->handler(DamageHandler, ArgKind::Int)) {
                h->call(*c, HandlerArg{Damage});
                return;
            }
            if (const HandlerInfo* h = t->handler(DamageHandler, ArgKind::None)) {
                h->call(*c, HandlerArg{});
                return;
            }
        }
    }
}

void LaserBeam::showBeam(float distance) {
    GameObject* b = Beam.get();
    if (!b) return;
    Transform& bt = b->transform();
    const float width = std::max(BeamWidth, 0.001f);
    const float length = std::max(distance, 0.001f);
    bt.setPosition(transform().position() + transform().forward() * (length * 0.5f));
    bt.setRotation(transform().rotation());
    // The bar is a unit box: its parent's scale is taken out so the world size is exact.
    Vec3 inherited = Vec3::one();
    if (GameObject* p = bt.parent()) inherited = p->transform().lossyScale();
    auto safe = [](float v) { return v != 0 ? v : 1.0f; };
    bt.setLocalScale({width / safe(inherited.x), width / safe(inherited.y), length / safe(inherited.z)});
    b->SetActive(true);
    beamOffAt_ = Time::time() + double(std::max(BeamSeconds, 0.0f));
}

void LaserBeam::hideBeam() {
    beamOffAt_ = -1;
    if (GameObject* b = Beam.get()) b->SetActive(false);
}

void LaserBeam::Update() {
    const double now = Time::time();
    if (beamOffAt_ >= 0 && now >= beamOffAt_) hideBeam();
    if (AutoFire && now >= nextShotAt_) {
        Fire();
        nextShotAt_ = now + double(std::max(FireRate, 0.0f));
    }
}

}  // namespace rt
