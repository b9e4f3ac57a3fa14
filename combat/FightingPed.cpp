// The brawler's frame: patrol hand-over, chase, facing the hero at close range, the punch timer.
#include "combat/FightingPed.h"

#include <cmath>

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
    warmColliders(enemycol);
}

void FightingPed::numbertozero() {
    if (Animator* a = animator.get()) a->SetInteger("hitnumber", 0);
}

void FightingPed::re_offcollider() {
    for (auto& c : enemycol)
        if (CapsuleCollider* col = c.get()) col->setEnabled(false);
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
        // Kept current on this early return too, or the first frame with a target would report all
        // the turning done meanwhile as one jump.
        YPrevAngle = me.eulerAngles().y;
        return;
    }
    const float dt = Time::deltaTime();
    distance = rt::distance(target->transform().position(), me.position());
    if (dead) {
        // Stop reaches the agent while it is still enabled; once it is off, later dead frames skip
        // this block.
        if (agent->enabled()) {
            agent->Stop();
            agent->setEnabled(false);
        }
        YPrevAngle = me.eulerAngles().y;
        return;
    }

    // Patrol hand-over: the point patrol steers only while the hero is outside the chase radius.
    if (NavMeshMovementPoints* patrol = patrol_.get()) {
        // At exactly max_followdistance neither branch runs and the patrol keeps its last setting.
        if (distance < max_followdistance) patrol->canMove = false;
        else if (distance > max_followdistance) patrol->canMove = true;
    }
    if (distance < max_followdistance) {
        if (!agent->enabled()) agent->setEnabled(true);
        agent->stoppingDistance = kChaseStop;
        agent->SetDestination(target->transform().position());
        if (a) a->SetFloat("speed", agent->speed > 0 ? agent->velocity().length() / agent->speed : 0.0f);
    }

    // Tested after the chase block, which may just have set the stopping distance compared here.
    canPunch = distance <= agent->stoppingDistance;
    if (canPunch) {
        const Vec3 d = target->transform().position() - me.position();
        // With the hero straight above or below there is no horizontal direction to face, so the
        // yaw stays.
        if (d.x * d.x + d.z * d.z > 1e-8f) {
            const Vec3 e = me.eulerAngles();
            const float want = std::atan2(d.x, d.z) * kRad2Deg;
            // The step shrinks with the gap: at dt 0.02 the share is 0.12, so a gap of 50 degrees
            // closes by 6 in that frame.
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
