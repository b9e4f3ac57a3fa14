// The free-roam punches and kicks, their attack colliders, and the kick flag.
#include "combat/BasicBehaviour.h"

#include <algorithm>
#include <cmath>

#include "combat/Fighter.h"
#include "combat/FightingPed.h"
#include "combat/HealthManager.h"
#include "combat/HitFeedback.h"
#include "gameplay/CutScene.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/capsule_collider.h"

namespace rt {

namespace {
constexpr const char* kKickState = "KB_p_MidKickStraight_R";
constexpr float kAssistRange = 2.3f;    // m, centre to centre: enemies this near draw the blow
constexpr float kAssistAngle = 75.0f;   // degrees off the hero's facing they may stand

// The first component found decides: a FightingPed by its dead flag, otherwise a HealthManager by
// whether its defeat was reported. An active object with neither counts as standing.
bool standing(const GameObject& e) {
    if (!e.activeInHierarchy()) return false;
    if (const auto* f = e.GetComponent<FightingPed>()) return !f->dead;
    if (const auto* h = e.GetComponent<HealthManager>()) return !h->defeatReported();
    return true;
}
}  // namespace

// A soft aim assist: an attack started roughly at an enemy turns the hero square on to the
// nearest one in reach, so the blow lands where the player meant it.
void BasicBehaviour::faceNearestEnemy() {
    Transform& me = transform();
    const Vec3 p = me.position(), f = me.forward();
    GameObject* best = nullptr;
    // Starts at the reach and shrinks to each accepted enemy's distance, so the one test below
    // enforces both the range and the nearest choice.
    float bestD = kAssistRange;
    for (GameObject* e : GameObject::FindGameObjectsWithTag("Enemy")) {
        if (!standing(*e)) continue;
        const Vec3 d = e->transform().position() - p;
        const float flat = std::hypot(d.x, d.z);
        // Height is ignored. An enemy within a millimetre gives no direction to turn to and would
        // make the division below meaningless.
        if (flat >= bestD || flat < 1e-3f) continue;
        // Cosine of the angle between the hero's facing and the enemy, on the ground plane. Facing
        // (0, 0, 1) with the enemy at (1, 0, 1) gives 1 / 1.414 = 0.71, above cos 75° = 0.26, so
        // it is kept; an enemy straight to the side gives 0 and is skipped. The max() avoids
        // dividing by zero when the hero faces straight up or down.
        const float cosOff = (d.x * f.x + d.z * f.z) / (flat * std::max(std::hypot(f.x, f.z), 1e-6f));
        if (cosOff < std::cos(kAssistAngle * kDeg2Rad)) continue;
        best = e;
        bestD = flat;
    }
    if (!best) return;
    HitFeedback::frameOpponent(*best);
    const Vec3 d = best->transform().position() - p;
    const Vec3 e = me.eulerAngles();
    // Yaw is measured from +z towards +x, hence x before z: an enemy at +x gives 90 degrees. Pitch
    // and roll stay as they were.
    me.setEulerAngles({e.x, std::atan2(d.x, d.z) * kRad2Deg, e.z});
}

void BasicBehaviour::Start() {
    ThirdPersonController::Start();
    // Empty slots are dropped, so positions in this list do not follow the even and odd order of
    // p_hitcol.
    std::vector<ObjectRef<CapsuleCollider>> list;
    list.reserve(p_hitcol.size());
    for (auto& o : p_hitcol)
        if (GameObject* g = o.get()) list.push_back(g->GetComponent<CapsuleCollider>());
    warmColliders(list);
}

void BasicBehaviour::Update() {
    // Set before the base update so that it counts in this same frame; it is rewritten on each
    // update, so a value set elsewhere does not last.
    inputEnabled = !CutScene::playing();
    ThirdPersonController::Update();
}

// A missing animator counts as not idle, which is what lets attack() use anim without a check of
// its own.
bool BasicBehaviour::inIdle() const {
    Animator* a = anim.get();
    if (!a) return false;
    AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    return s.IsName("Idle") || s.IsName("Idle 0") || s.IsName("Idle 1");
}

void BasicBehaviour::setCollider(size_t i, bool on) {
    CapsuleCollider* c = nullptr;
    if (i < p_hitcol.size())
        if (GameObject* o = p_hitcol[i].get()) c = o->GetComponent<CapsuleCollider>();
    if (c) {
        c->setEnabled(on);
    } else if (!warned_) {
        warned_ = true;
        Log::warning("BasicBehaviour on '" + gameObject().name + "': attack collider " + std::to_string(i) +
                     " is missing (p_hitcol needs ten objects with capsule colliders)");
    }
}

void BasicBehaviour::attack(const char* param, size_t first) {
    if (!inIdle() || CutScene::playing()) return;
    // In the duel the same buttons belong to the duel Fighter.
    if (const Fighter* duel = gameObject().GetComponent<Fighter>(); duel && duel->enabled()) return;
    faceNearestEnemy();
    // The upper bound is exclusive, so this picks 1 or 2, one of the two moves of that kind.
    anim->SetInteger(param, Random::range(1, 3));
    // From 1 this switches on 1, 3, 5, 7, 9; from 0 it is 0, 2, 4, 6, 8. It runs to the fixed
    // count, not the list's size, so a list that is too short gets reported by setCollider.
    for (size_t i = first; i < kHitColliders; i += 2) setCollider(i, true);
    // The text is the handler name given in describe(), so a rename must change both.
    Invoke("off_p_col", kAttackSeconds);
}

void BasicBehaviour::onpunchbtn() { attack("Punch", 1); }
void BasicBehaviour::onkickbtn() { attack("Kick", 0); }

// Clears both kinds without asking which attack ran, and passes over missing entries in silence.
void BasicBehaviour::off_p_col() {
    if (Animator* a = anim.get()) {
        a->SetInteger("Kick", 0);
        a->SetInteger("Punch", 0);
    }
    for (size_t i = 0; i < p_hitcol.size(); ++i)
        if (GameObject* o = p_hitcol[i].get())
            if (auto* c = o->GetComponent<CapsuleCollider>()) c->setEnabled(false);
}

void BasicBehaviour::onfirethrow() {
    if (Animator* a = anim.get()) a->SetTrigger("Firethrow");
}

void BasicBehaviour::afterBehaviours(float dt) {
    // A frame with no time passing starts no attack, but the kick flag below is still refreshed.
    if (dt > 0) {
        if (Input::GetButtonDownForPlay("Punch1") || Input::GetButtonDownForPlay("Punch2") || Input::GetButtonDownForPlay("Punch3")) onpunchbtn();
        if (Input::GetButtonDownForPlay("Kick1") || Input::GetButtonDownForPlay("Kick2") || Input::GetButtonDownForPlay("Kick3")) onkickbtn();
    }
    Animator* a = anim.get();
    kick_mode = a && a->GetCurrentAnimatorStateInfo(0).IsName(kKickState);
}

}  // namespace rt
