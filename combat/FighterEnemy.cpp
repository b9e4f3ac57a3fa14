// The duel fighter's moves, its physics step (death, floating bar, attack window, slow motion,
// near sensing), its blows on the hero and the timed attack gates.
#include "combat/FighterEnemy.h"

#include <algorithm>

#include "combat/HitFeedback.h"
#include "gameplay/GameManager.h"
#include "gameplay/CutScene.h"
#include "missions/Ironman_Controler.h"
#include "missions/NavMeshMovement.h"
#include "platform/core/log.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace rt {

const FighterEnemy::Move FighterEnemy::kMoves[6] = {
    {1, &FighterEnemy::hitBoxRightHand, 1.0f, "Head", true},
    {2, &FighterEnemy::hitBoxRightHand, 1.5f, "Body", false},
    {3, &FighterEnemy::hitBoxLeftUpperHand, 1.0f, "Body", false},
    {4, &FighterEnemy::hitBoxRightLeg, 1.0f, "Body", true},
    {5, &FighterEnemy::hitBoxRightLeg, 1.0f, "Body", false},
    {6, &FighterEnemy::hitBoxRightLeg, 1.0f, "Body", false},
};

// The duel is seen side-on, this fighter and the hero both in the picture, while it stands in the ring.
void FighterEnemy::OnEnable() {
    if (GameObject* cam = GameObject::FindWithTag("MainCamera"))
        if (auto* orbit = cam->GetComponent<OrbitCamera>()) {
            orbit->opponent = &gameObject();
            orbit->sideOn = true;
        }
}

void FighterEnemy::OnDisable() {
    if (GameObject* cam = GameObject::FindWithTag("MainCamera"))
        if (auto* orbit = cam->GetComponent<OrbitCamera>(); orbit && orbit->opponent.get() == &gameObject()) {
            orbit->opponent.reset();
            orbit->sideOn = false;
        }
}

void FighterEnemy::Start() {
    enemyHealthAmount = 1;
    lostgamecheck = true;
    hideEnemyHealthAmount = 0;
    audio = gameObject().GetComponent<AudioSource>();
    anim_ = gameObject().GetComponent<Animator>();
    if (!anim_.get()) Log::error("FighterEnemy on '" + gameObject().name + "': no Animator; it cannot move");
    found_.reserve(16);
    scratch_.reserve(16);
    landed_.reserve(4);
}

void FighterEnemy::PunchButton1() { move(kMoves[0]); }
void FighterEnemy::PunchButton2() { move(kMoves[1]); }
void FighterEnemy::PunchButton3() { move(kMoves[2]); }
void FighterEnemy::KickButton1() { move(kMoves[3]); }
void FighterEnemy::KickButton2() { move(kMoves[4]); }
void FighterEnemy::KickButton3() { move(kMoves[5]); }

void FighterEnemy::move(const Move& m) {
    Animator* a = anim_.get();
    if (!a || !a->GetCurrentAnimatorStateInfo(0).IsName("Movement")) return;
    if (m.slowMo) ++slowMoCount;
    LookAtPlayer();
    a->SetInteger("HitNumber", m.hitNumber);
    a->SetTrigger("HitTrigger");
    Invoke("ResetHitNumber", duel::kResetSeconds);
    otherRef = (this->*m.limb).get();
    reactionNumberRef = m.hitNumber;
    hitBoxCollisionActiveTime = m.window;
    layerMaskNameRef = m.layer;
    landed_.clear();
}

void FighterEnemy::LookAtPlayer() {
    if (GameObject* hero = GameObject::FindWithTag("Player")) duel::face(transform(), hero->transform().position());
}

void FighterEnemy::ResetHitNumber() {
    if (Animator* a = anim_.get()) a->SetInteger("HitNumber", 0);
}

// Resets the hero this fighter struck (one reset per blow, oldest first), not whichever
// object happens to carry the tag first.
void FighterEnemy::ResetReactionNumber() { struck_.popAndReset(); }

void FighterEnemy::DestroyGameObject() {
    gameObject().SetActive(false);
    GameObject* mission = GameObject::FindWithTag("GameController");
    Ironman_Controler* chain = mission ? mission->GetComponent<Ironman_Controler>() : nullptr;
    if (chain) chain->Counter_enemy();
    else Log::error("FighterEnemy on '" + gameObject().name + "': no Ironman_Controler on the GameController; the defeat is not counted");
}

Image* FighterEnemy::playerBar() {
    GameObject* o = playerHealth.get();
    Image* img = o ? o->GetComponent<Image>() : nullptr;
    if (!img && !warnedBar_) {
        warnedBar_ = true;
        Log::error("FighterEnemy on '" + gameObject().name + "': playerHealth has no Image (the hero's life bar)");
    }
    return img;
}

void FighterEnemy::FixedUpdate() {
    Animator* a = anim_.get();
    // Death: a latch, so damage that jumps past the dead value in one step still kills.
    if (!dying_ && enemyHealthAmount <= 0) {
        dying_ = true;
        if (a) a->SetTrigger("Death");
        enemyHealthAmount = kDeadHealth;
        Invoke("DestroyGameObject", kRemoveSeconds);
    }

    GameObject* bar = nullptr;
    if (Image* img = enemyHealth.get()) bar = img->gameObject().transform().parent();
    if (hideEnemyHealthAmount > 0) {
        hideEnemyHealthAmount -= kBarFade;
        if (bar && !bar->activeSelf()) bar->SetActive(true);
    } else if (bar && bar->activeSelf()) {
        bar->SetActive(false);
    }

    hitBoxCollisionActiveTime -= Time::deltaTime();
    const float w = hitBoxCollisionActiveTime;
    LookAtPlayer();

    const bool ready = a && a->GetCurrentAnimatorStateInfo(0).IsName("Movement");
    if (a && !ready && w >= kLandingWindow) {
        NavMeshMovement::canMove = false;
        if (slowMoCount > 2) duel::setSlowMotion(kSlowMo);
        if (otherRef.get() && !layerMaskNameRef.empty() && reactionNumberRef != 0 && w > 0) attackTest();
    } else if (w <= 0) {
        if (slowMoCount > 2) {
            duel::setSlowMotion(kSlowMoEnd);
            slowMoCount = 1;
        } else {
            duel::endSlowMotion();  // back to normal time, if the duel had slowed it
        }
        NavMeshMovement::canMove = true;
        otherRef = nullptr;
        reactionNumberRef = 0;
        layerMaskNameRef.clear();
    }

    // Near sensing from chest height. The ray skips this fighter's own layer and the duel's
    // "Head"/"Body" layers, so it never stops inside its own colliders; it sees the hero's
    // solid body, and walls block it.
    const int own = (1 << gameObject().layer) | Physics::layerMask({"Head", "Body"});
    const Vec3 origin = transform().position() + transform().up() * kChestHeight;
    if (!CutScene::playing() && Physics::Raycast(origin, transform().forward(), kNearRange, hitNear_, Physics::kDefaultRaycastLayers & ~own,
                         QueryTriggerInteraction::Ignore)) {
        GameObject* g = hitNear_.gameObject();
        if (g && duel::character(*g, "Player")) attackNear();
    }
}

void FighterEnemy::attackTest() {
    Collider* limb = otherRef.get();
    found_.clear();
    duel::strike(*limb, layerMaskNameRef, found_, scratch_);
    for (Collider* c : found_) {
        GameObject* struck = duel::character(c->gameObject(), "Player");
        if (!struck || std::find(landed_.begin(), landed_.end(), struck) != landed_.end()) continue;
        GameObject& hero = *struck;
        Image* bar = playerBar();
        if (Animator* ha = hero.GetComponent<Animator>()) {
            const AnimatorStateInfo s = ha->GetCurrentAnimatorStateInfo(0);
            bool react = s.IsName("Idle");
            if (!react && s.IsTag("HitTag")) {
                ha->SetTrigger("ActionToReaction");
                react = true;
            }
            if (react) {
                ha->SetInteger("ReactionNumber", reactionNumberRef);
                ha->SetTrigger("ReactionTrigger");
                struck_.push(ha);
                Invoke("ResetReactionNumber", duel::kResetSeconds);
                if (bar) bar->setFillAmount(bar->fillAmount() - heroDamage);
                HitFlash::on(hero, HitFlash::kHurt);
                landed_.push_back(struck);
                if (AudioSource* s2 = audio.get()) s2->Play();
            }
        }
        if (bar && bar->fillAmount() <= 0 && lostgamecheck) {
            lostgamecheck = false;
            if (GameManager* gm = GameManager::instance.get()) gm->OnFail();
            else Log::warning("FighterEnemy: the hero is beaten but no GameManager runs");
        }
    }
}

// AttackCallsNear as the physics step runs it: the same gate, move and 2 s wait, with the wait
// scheduled by name, so a fight allocates no coroutine frame per attack. A closed gate does
// nothing, as the sequence would end at once.
void FighterEnemy::attackNear() {
    if (!attackCheck) return;
    attackCheck = false;
    nearMove();
    Invoke("OpenAttackGate", kGateSeconds);
}

void FighterEnemy::nearMove() {
    if (Random::range(0, 4) % 2 == 0) PunchButton1();  // 0 or 2
    else KickButton1();                                 // 1 or 3
}

Sequence FighterEnemy::AttackCallsNear() {
    if (!attackCheck) co_return;
    attackCheck = false;
    nearMove();
    co_await wait(kGateSeconds);
    attackCheck = true;
}

Sequence FighterEnemy::AttackCallsFar() {
    if (!attackCheck) co_return;
    attackCheck = false;
    PunchButton2();
    co_await wait(kFarGateSeconds);
    attackCheck = true;
}

}  // namespace rt
