#include "combat/HitFeedback.h"

#include <algorithm>
#include <string_view>

#include "combat/FightingPed.h"
#include "combat/HealthManager.h"
#include "combat/HulkTransformManager_AR.h"
#include "platform/anim/animator.h"
#include "platform/core/time.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace rt {

bool HitFeedback::isKick(const GameObject& weapon) {
    const std::string_view n = weapon.name;
    return n.find("Foot") != n.npos || n.find("Shin") != n.npos || n.find("Knee") != n.npos;
}

namespace {

void holdAnimation(GameObject& who, float seconds) {
    if (auto* c = who.GetComponent<ThirdPersonController>())
        if (Animator* a = c->animator()) return a->hold(seconds);
    if (Animator* a = who.GetComponent<Animator>()) a->hold(seconds);
}

// Every drawn part under `o`, shown or not, into `out` (whose room is kept from blow to blow).
void collectParts(const GameObject& o, std::vector<ObjectRef<MeshRenderer>>& out) {
    if (MeshRenderer* r = o.GetComponent<MeshRenderer>()) out.emplace_back(r);
    for (const GameObject* c : o.transform().children()) collectParts(*c, out);
}

}  // namespace

HitFlash& HitFlash::of(GameObject& figure) {
    if (HitFlash* f = figure.GetComponent<HitFlash>()) return *f;
    HitFlash* f = figure.AddComponent<HitFlash>();
    collectParts(figure, f->parts_);
    f->setEnabled(false);
    return *f;
}

void HitFlash::on(GameObject& figure, Color c) {
    HitFlash* f = &of(figure);
    // Found again at each blow: the hero's body is put on after it starts, and the large form's
    // parts come and go. Once the list has grown to the figure, this allocates nothing.
    f->paint(0);
    f->parts_.clear();
    collectParts(figure, f->parts_);
    f->colour_ = c;
    f->left_ = kSeconds;
    f->paint(c.a);
    f->setEnabled(true);
}

void HitFlash::Update() {
    left_ -= Time::deltaTime();
    if (left_ <= 0) {
        paint(0);
        setEnabled(false);
        return;
    }
    paint(colour_.a * std::min(1.0f, 2 * left_ / kSeconds));
}

void HitFlash::paint(float a) {
    amount = a;
    tinted = 0;
    for (const ObjectRef<MeshRenderer>& p : parts_)
        if (MeshRenderer* r = p.get()) {
            r->tint = {colour_.r, colour_.g, colour_.b, a};
            tinted += r->isActiveAndEnabled();
        }
}

void HitFeedback::frameOpponent(GameObject& enemy) {
    if (HulkTransformManager_AR::isHulk) return;  // the towering form is framed from high behind; every blow fells a man anyway
    if (GameObject* cam = GameObject::FindWithTag("MainCamera"))
        if (auto* orbit = cam->GetComponent<OrbitCamera>(); orbit && !orbit->sideOn) orbit->frame(&enemy);
}

void HitFeedback::blow(GameObject& victim, Collider& weapon) {
    HealthManager* by = weapon.gameObject().GetComponentInParent<HealthManager>();
    if (!by || &by->gameObject() == &victim) return;
    GameObject& attacker = by->gameObject();
    const bool heroStrikes = attacker.CompareTag("Player");
    const bool kick = heroStrikes && isKick(weapon.gameObject());
    const bool large = heroStrikes && HulkTransformManager_AR::isHulk;
    const bool heavy = kick || large;

    frameOpponent(heroStrikes ? victim : attacker);
    HitFlash::on(victim, heroStrikes ? HitFlash::kStruck : HitFlash::kHurt);
    if (!heroStrikes) return;  // the hero's own hurt shows in its reaction; its blows are what must land
    holdAnimation(attacker, heavy ? kHeavyHitStop : kHitStop);
    holdAnimation(victim, heavy ? kHeavyHitStop : kHitStop);

    const Vec3 from = attacker.transform().position(), to = victim.transform().position();
    if (FightingPed* ped = victim.GetComponent<FightingPed>())
        ped->knockBack(to - from, (kick ? kKickKnock : kPunchKnock) * (large ? kLargeKnock : 1));

    // The spark: halfway from the striking limb to the struck body, at the limb's height.
    if (GameObject* s = attacker.transform().find("HitSpark"))
        if (auto* ps = s->GetComponent<ParticleSystem>()) {
            const Vec3 w = weapon.gameObject().transform().position();
            s->transform().setPosition({(w.x + to.x) * 0.5f, w.y, (w.z + to.z) * 0.5f});
            ps->Emit(kSparks);
        }
    if (heavy)
        if (GameObject* cam = GameObject::FindWithTag("MainCamera"))
            if (auto* orbit = cam->GetComponent<OrbitCamera>()) orbit->shake(kShake * (large ? 1.6f : 1.0f), kShakeSeconds);
}

}  // namespace rt
