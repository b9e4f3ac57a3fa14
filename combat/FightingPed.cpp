// The brawler's frame: patrol hand-over, chase, facing the hero at close range, the punch timer.
#include "combat/FightingPed.h"

#include <cmath>

#include "gameplay/CutScene.h"
#include "missions/NavMeshMovementPoints.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kits/FollowCamera.h"

namespace rt {

void warmColliders(const std::vector<ObjectRef<CapsuleCollider>>& list) {
    // All on, then all off: the physics world keeps a record per collider switched off, so a
    // blow later switches them on without allocating.
    std::vector<CapsuleCollider*> warmed;
    warmed.reserve(list.size());
    for (auto& r : list)
        if (CapsuleCollider* c = r.get(); c && !c->enabled() && c->gameObject().activeInHierarchy()) {
            c->setEnabled(true);
            warmed.push_back(c);
        }
    // Only the colliders this call switched on go off again; one that was already on, or whose
    // object is inactive, keeps its state.
    for (CapsuleCollider* c : warmed) c->setEnabled(false);
}

void FightingPed::Start() {
    animator = gameObject().GetComponent<Animator>();
    patrol_ = gameObject().GetComponent<NavMeshMovementPoints>();
    YPrevAngle = transform().eulerAngles().y;
    // Half the crowd circles each way, picked from where each stands (no draw from the seeded random source).
    const Vec3 p = transform().position();
    circleSign_ = std::fmod(std::fabs(p.x * 7.1f + p.z * 3.3f), 2.0f) < 1 ? 1.0f : -1.0f;
    warmColliders(enemycol);
}

void FightingPed::numbertozero() {
    if (Animator* a = animator.get()) a->SetInteger("hitnumber", 0);
}

void FightingPed::re_offcollider() {
    for (auto& c : enemycol)
        if (CapsuleCollider* col = c.get()) col->setEnabled(false);
}

void FightingPed::OnDisable() { releaseTurn(); }

void FightingPed::releaseTurn() {
    if (slot_ >= 0 && slots_[slot_].get() == this) slots_[slot_].reset();
    if (slot_ >= 0) restTime_ = 1.0f;  // a breath before it may come back in
    slot_ = -1;
    turnTime_ = 0;
}

bool FightingPed::takeTurn(float dt) {
    if (slot_ >= 0 && slots_[slot_].get() != this) slot_ = -1;  // its slot went to another scene's crowd
    if (slot_ >= 0) {
        // Give way after a long turn, but only to someone waiting.
        if ((turnTime_ += dt) > kTurnSeconds) {
            releaseTurn();
            return false;
        }
        return true;
    }
    if (restTime_ > 0) {
        restTime_ -= dt;
        return false;
    }
    for (int i = 0; i < kAttackSlots; ++i) {
        FightingPed* holder = slots_[i].get();
        if (holder && holder->isActiveAndEnabled() && !holder->dead) continue;
        slots_[i] = this;
        slot_ = i;
        turnTime_ = 0;
        return true;
    }
    return false;
}

// A point on the waiting ring a little round from where the brawler stands, so walking to it circles the hero.
Vec3 FightingPed::ringPoint(Vec3 hero) const {
    const Vec3 me = transform().position();
    const float angle = std::atan2(me.x - hero.x, me.z - hero.z) + circleSign_ * 0.5f;  // about 30 degrees on
    return {hero.x + std::sin(angle) * kWaitRing, hero.y, hero.z + std::cos(angle) * kWaitRing};
}

void FightingPed::knockBack(Vec3 dir, float metres) {
    dir.y = 0;
    if (dir.lengthSq() < 1e-8f || metres <= 0) return;
    // A slide that slows to rest: covering `metres` in kStaggerSeconds starts at twice the mean speed.
    knock_ = dir.normalized() * (2 * metres / kStaggerSeconds);
    stagger_ = kStaggerSeconds;
    punch = false;
}

void FightingPed::Update() {
    Transform& me = transform();
    GameObject* target = Target.get();
    NavMeshAgent* agent = navAgent.get();
    Animator* a = animator.get();
    if (!target || !agent) {
        if (!warned_) {
            warned_ = true;
            Log::error("FightingPed on '" + gameObject().name + "': " + (!target ? "no Target" : "no navAgent") + " set");
        }
        YPrevAngle = me.eulerAngles().y;
        return;
    }
    const float dt = Time::deltaTime();
    distance = rt::distance(target->transform().position(), me.position());
    if (dead) {
        releaseTurn();
        if (stagger_ > 0) {  // a body knocked down still flies back
            me.setPosition(me.position() + knock_ * (stagger_ / kStaggerSeconds) * dt);
            stagger_ -= dt;
        }
        if (agent->enabled()) {
            agent->Stop();
            agent->setEnabled(false);
        }
        YPrevAngle = me.eulerAngles().y;
        return;
    }
    // While a cut-scene has the screen the crowd stands and waits.
    if (CutScene::playing()) {
        if (!held_ && agent->enabled()) agent->Stop();
        held_ = true;
        canPunch = punch = false;
        if (a) a->SetBool("canPunch", false);
        YPrevAngle = me.eulerAngles().y;
        return;
    }
    if (held_) {
        held_ = false;
        if (agent->enabled()) agent->Resume();
    }
    if (stagger_ > 0) {
        // Sliding back from a blow: the agent carries it where it can, else the body moves itself.
        const Vec3 v = knock_ * (stagger_ / kStaggerSeconds);
        stagger_ -= dt;
        if (agent->enabled() && agent->isOnNavMesh()) agent->setVelocity(v);
        else me.setPosition(me.position() + v * dt);
        canPunch = punch = false;
        if (a) a->SetBool("canPunch", false);
        YPrevAngle = me.eulerAngles().y;
        return;
    }

    // Patrol hand-over: the point patrol steers only while the hero is outside the chase radius.
    if (NavMeshMovementPoints* patrol = patrol_.get()) {
        if (distance < max_followdistance) patrol->canMove = false;
        else if (distance > max_followdistance) patrol->canMove = true;
    }
    if (distance < max_followdistance) {
        if (!agent->enabled()) agent->setEnabled(true);
        if (baseSpeed_ < 0) baseSpeed_ = agent->speed;
        const Vec3 hero = target->transform().position();
        if (takeTurn(dt)) {
            agent->speed = baseSpeed_;
            agent->stoppingDistance = kChaseStop;
            agent->SetDestination(hero);
        } else {
            agent->speed = baseSpeed_ * kCircleSpeed;
            agent->stoppingDistance = 0.3f;
            agent->SetDestination(ringPoint(hero));
        }
        if (a) a->SetFloat("speed", baseSpeed_ > 0 ? agent->velocity().length() / baseSpeed_ : 0.0f);
    } else {
        releaseTurn();
    }

    canPunch = slot_ >= 0 && distance <= agent->stoppingDistance + kReachSlack;
    if (canPunch) {
        const Vec3 d = target->transform().position() - me.position();
        if (d.x * d.x + d.z * d.z > 1e-8f) {
            const Vec3 e = me.eulerAngles();
            const float want = std::atan2(d.x, d.z) * kRad2Deg;
            me.setEulerAngles({e.x, lerpAngle(e.y, want, dt * kTurnRate), e.z});
        }
    }
    if (a) a->SetBool("canPunch", canPunch);

    const float yaw = me.eulerAngles().y;
    m_Yaw = deltaAngle(YPrevAngle, yaw);
    if (a) a->SetFloat("yaw", m_Yaw);
    punchStep(dt);
    YPrevAngle = me.eulerAngles().y;
}

// The timer makes a punch due, and the animator's ready state lets it go. Moving out of range
// drops a due punch but leaves rate as it was, so the count resumes from there on return.
void FightingPed::punchStep(float dt) {
    if (!canPunch) {
        punch = false;
        return;
    }
    // The test is strict and comes before the add: with punchRate 1.5 and dt 0.5 the timer reads
    // 0.5, 1.0, 1.5, 2.0 and the fifth call makes the punch due.
    if (rate > punchRate) {
        rate = 0;
        punch = true;
    } else {
        rate += dt;
        if (!punch) return;
    }
    Animator* a = animator.get();
    if (!a || !a->GetCurrentAnimatorStateInfo(0).IsName("Firststate")) return;  // held until ready
    temphitnumber = Random::range(1, 4);
    a->SetInteger("hitnumber", temphitnumber);
    for (auto& c : enemycol)
        if (CapsuleCollider* col = c.get()) col->setEnabled(true);
    Invoke("numbertozero", kHitNumberSeconds);
    Invoke("re_offcollider", kFistSeconds);
    punch = false;
}

}  // namespace rt
