// The hero's duel attacks: the six buttons, the window counted down per physics step, and the
// one- and two-limb tests that throw the struck fighter into its reaction and lower its bar.
#include "combat/Fighter.h"

#include "combat/FighterEnemy.h"
#include "combat/HitFeedback.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/Image.h"

namespace rt {

// Rows follow the button order, punches 0 to 2 and then kicks 3 to 5, and the handlers index them
// directly. A hit number must not be 0, because the physics step reads 0 as no attack pending.
const Fighter::Attack Fighter::kAttacks[6] = {
    {1, &Fighter::hitBoxRightHand, 0.5f, "Head"},
    {2, &Fighter::hitBoxRightHand, 1.5f, "Body"},
    {3, &Fighter::hitBoxLeftUpperHand, 0.3f, "Body"},
    {4, &Fighter::hitBoxRightLeg, 0.4f, "Body"},
    {5, &Fighter::hitBoxRightLeg, 0.4f, "Head"},
    {6, &Fighter::hitBoxRightLeg, 0.5f, "Body"},
};

void Fighter::Start() {
    audio = gameObject().GetComponent<AudioSource>();
    anim_ = gameObject().GetComponent<Animator>();
    found_.reserve(16);
    scratch_.reserve(16);
}

// Looks the Animator up again while none is held, and logs its absence only once although the
// physics step asks every time.
Animator* Fighter::animator() {
    if (!anim_.get()) anim_ = gameObject().GetComponent<Animator>();  // a button before the first frame
    Animator* a = anim_.get();
    if (!a && !warned_) {
        warned_ = true;
        Log::error("Fighter on '" + gameObject().name + "': no Animator on the hero");
    }
    return a;
}

void Fighter::PunchButton1() { attack(kAttacks[0]); }
void Fighter::PunchButton2() { attack(kAttacks[1], true); }
void Fighter::PunchButton3() { attack(kAttacks[2]); }
void Fighter::KickButton1() { attack(kAttacks[3]); }
void Fighter::KickButton2() { attack(kAttacks[4]); }
void Fighter::KickButton3() { attack(kAttacks[5]); }

// Only records the attack and starts its animation; FixedUpdate does the hitting from the limb,
// number, window and layer stored here.
void Fighter::attack(const Attack& at, bool twoHanded) {
    // The touch buttons stay bound in every mission; they act only while the duel is on.
    if (!enabled()) return;
    Animator* a = animator();
    // A press in any other state is dropped, not queued.
    if (!a || !a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) return;
    a->SetInteger("HitNumber", at.hitNumber);
    a->SetTrigger("HitTrigger");
    Invoke("ResetHitNumber", duel::kResetSeconds);
    otherRef = (this->*at.limb).get();
    if (twoHanded) otherRef2 = hitBoxLeftHand.get();
    reactionNumberRef = at.hitNumber;
    // With a 0.02 s step, a 0.5 s window stands at 0.48 for its first test and runs out after
    // about 25 steps.
    hitBoxCollisionActiveTime = at.window;
    layerMaskNameRef = at.layer;
}

void Fighter::ResetHitNumber() {
    if (Animator* a = anim_.get()) a->SetInteger("HitNumber", 0);
}

// Resets the fighter each blow struck (oldest first), not the first object tagged "Enemy".
void Fighter::ResetReactionNumber() { struck_.popAndReset(); }

// Compares squared distances, which order the same as real ones and need no root.
void Fighter::LookAtEnemy() {
    if (!enabled()) return;  // bound beside the free-roam buttons: only the duel turns the hero
    const std::vector<GameObject*> enemies = GameObject::FindGameObjectsWithTag("Enemy");
    if (enemies.empty()) return;
    const Vec3 me = transform().position();
    GameObject* nearest = nullptr;
    float best = 0;
    for (GameObject* e : enemies) {
        const Vec3 d = e->transform().position() - me;
        const float d2 = dot(d, d);
        if (!nearest || d2 < best) nearest = e, best = d2;  // the first of equals wins
    }
    duel::face(transform(), nearest->transform().position());
}

void Fighter::Update() {
    if (Time::deltaTime() <= 0) return;  // paused: the buttons wait
    struct Key { const char* button; void (Fighter::*press)(); };
    static constexpr Key kKeys[6] = {{"Punch1", &Fighter::PunchButton1}, {"Punch2", &Fighter::PunchButton2},
                                     {"Punch3", &Fighter::PunchButton3}, {"Kick1", &Fighter::KickButton1},
                                     {"Kick2", &Fighter::KickButton2},   {"Kick3", &Fighter::KickButton3}};
    for (const Key& k : kKeys)
        if (Input::GetButtonDown(k.button)) {
            // Turning comes first so the blow starts towards the opponent; the hero turns even
            // when the attack is then refused for not being in "Idle".
            LookAtEnemy();  // as the on-screen buttons do
            (this->*k.press)();
        }
}

void Fighter::FixedUpdate() {
    // Runs on below 0 between attacks, which does no harm since only a value above 0 lets a test
    // through.
    hitBoxCollisionActiveTime -= Time::deltaTime();
    Animator* a = animator();
    // Reaching "Movement" cancels whatever is left of the attack, even with time still in the
    // window.
    if (a && a->GetCurrentAnimatorStateInfo(0).IsName("Movement")) {
        duel::endSlowMotion();
        otherRef = nullptr;
        otherRef2 = nullptr;
        reactionNumberRef = 0;
        layerMaskNameRef.clear();
        return;
    }
    if (!otherRef.get() || layerMaskNameRef.empty() || reactionNumberRef == 0 || hitBoxCollisionActiveTime <= 0) return;
    LaunchAttack(otherRef2.get() != nullptr);
}

void Fighter::LaunchAttack(bool twoLimbs) {
    // Cleared once per step, not per limb, because strike() appends and the second limb must add
    // to the first one's finds.
    found_.clear();
    duel::strike(*otherRef.get(), layerMaskNameRef, found_, scratch_);
    if (twoLimbs) duel::strike(*otherRef2.get(), layerMaskNameRef, found_, scratch_);
    // Duplicates are kept: a body collider touched by both hands is listed twice, and each entry
    // that passes the state test costs 0.08, taking a full bar from 1 to 0.84.
    for (Collider* c : found_) {
        GameObject* hit = duel::character(c->gameObject(), "Enemy");
        if (!hit) continue;
        GameObject& enemy = *hit;
        Animator* ea = enemy.GetComponent<Animator>();
        if (!ea) continue;
        const AnimatorStateInfo s = ea->GetCurrentAnimatorStateInfo(0);
        // A fighter in "Movement" reacts directly, while one in a "HitTag" state needs the extra
        // trigger to leave its action first. Any other state skips the blow, damage included,
        // which limits repeat hits while the window stays open.
        if (!s.IsName("Movement")) {
            if (!s.IsTag("HitTag")) continue;
            ea->SetTrigger("ActionToReaction");
        }
        ea->SetInteger("ReactionNumber", reactionNumberRef);
        ea->SetTrigger("ReactionTrigger");
        // Each push is paired with one scheduled reset, so the queue's oldest entry belongs to the
        // reset that comes due first.
        struck_.push(ea);
        Invoke("ResetReactionNumber", duel::kResetSeconds);
        HitFlash::on(enemy, HitFlash::kStruck);
        if (FighterEnemy* f = enemy.GetComponent<FighterEnemy>()) {
            f->hideEnemyHealthAmount = kBarShown;
            // May go below 0; the fighter's own physics step notices that and starts its death.
            // From a full bar six one-limb hits leave 0.1 and the seventh gives -0.05.
            f->enemyHealthAmount -= twoLimbs ? kTwoLimbDamage : kOneLimbDamage;
            if (Image* bar = f->enemyHealth.get()) bar->setFillAmount(f->enemyHealthAmount);
        } else if (!warnedEnemy_) {
            warnedEnemy_ = true;
            Log::error("Fighter: '" + enemy.name + "' is tagged Enemy but has no FighterEnemy");
        }
        if (AudioSource* s2 = audio.get()) s2->Play();
    }
}

}  // namespace rt
