#include "combat/HealthManager.h"

#include "combat/FightingPed.h"
#include "combat/HitFeedback.h"
#include "combat/HulkTransformManager_AR.h"
#include "combat/damageGiver.h"
#include "gameplay/CutScene.h"
#include "gameplay/GameManager.h"
#include "missions/ObjectiveHandler.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"

namespace rt {

namespace {

constexpr float kFloatingBarSeconds = 2.0f;  // an enemy's bar shows this long after a hit
constexpr float kTookSeconds = 1.0f;         // collision hits are at least this far apart
constexpr float kBodyGoneSeconds = 4.0f;     // a defeated enemy is switched off this long after its death
constexpr float kHeroFailSeconds = 2.0f;     // the hero's death fails the mission this long after
constexpr float kHitFxSeconds = 0.5f;        // life of a collision hit's effect copy

// The defeat panel: the scene object named "UiCanvas" (active), then its inactive-or-not child path.
GameObject* findDefeatPanel() {
    // A matching root without the child path does not end the search; the remaining roots and
    // scenes are still tried.
    for (Scene* s : SceneManager::loadedScenes())
        for (GameObject* r : s->roots())
            if (r->name == HealthManager::kDefeatRoot && r->activeInHierarchy())
                if (GameObject* p = r->transform().find(HealthManager::kDefeatPath)) return p;
    return nullptr;
}

// Hits and deaths play on the character's own animator (the triggers "Bodyhit" and "Dead",
// the integer "type" choosing the death); a character without one shows nothing.
void setTrigger(GameObject& character, std::string_view trigger) {
    if (Animator* a = character.GetComponent<Animator>()) a->SetTrigger(trigger);
}

}  // namespace

void playAtMainCamera(const AssetRef<AudioClip>& clip, const GameObject& near) {
    if (!clip) return;
    const GameObject* cam = GameObject::FindWithTag("MainCamera");
    AudioSource::PlayClipAtPoint(clip, (cam ? cam : &near)->transform().position(), 1.0f);
}

void playRandomAtMainCamera(const std::vector<AssetRef<AudioClip>>& list, const GameObject& near) {
    if (list.empty()) return;
    playAtMainCamera(list[size_t(Random::range(0, int(list.size())))], near);
}

void HealthManager::Start() {
    DefeatPanel = findDefeatPanel();
    if (!DefeatPanel)
        Log::warning("HealthManager on '" + gameObject().name + "': no defeat panel at " + kDefeatRoot + "/" + kDefeatPath);
    hp = HP;
    updateBar();
    HitFlash::of(gameObject());  // made now, not at the first blow in play
}

void HealthManager::SetMaxHealth(int max) {
    HP = max;
    hp = max;
    updateBar();
}

void HealthManager::updateBar() {
    // The cast keeps the fraction that integer division would drop: 50 of 100 gives 0.5. A maximum
    // of 0 shows an empty bar instead of dividing by zero.
    if (Image* bar = HealthBar.get()) bar->setFillAmount(HP != 0 ? float(hp) / float(HP) : 0.0f);
}

void HealthManager::damage(int amount) {
    hp -= amount;
    updateBar();
}

void HealthManager::reactToHit(bool bodyhit) {
    if (bodyhit) setTrigger(gameObject(), "Bodyhit");
    if (!gameObject().CompareTag("Enemy")) return;
    if (Image* bar = HealthBar.get()) {
        if (GameObject* floating = bar->gameObject().transform().parent()) floating->SetActive(true);
        Invoke("off_enemyhealthbar", kFloatingBarSeconds);
    }
}

bool HealthManager::spared() const { return gameObject().CompareTag("Player") && CutScene::playing(); }

void HealthManager::OnHit(const Collision& col) {
    if (spared()) return;
    if (hp <= 0) {
        Die();
    } else {
        reactToHit(!HulkTransformManager_AR::isHulk);
        if (gameObject().CompareTag("Enemy"))
            if (GameObject* to = transform().find("Hittransform")) transform().setPosition(to->transform().position());
    }
    playRandomAtMainCamera(gunhitclips, gameObject());
    damageGiver* giver = col.gameObject ? col.gameObject->GetComponent<damageGiver>() : nullptr;
    if (!giver) return;
    if (GameObject* fx = giver->HitFx.get(); fx && !col.contacts.empty()) {
        Vec3 p = col.contacts[0].point;
        Quat rot = Quat::lookRotation(cross(transform().right(), p), p);
        GameObject::Destroy(GameObject::Instantiate(*fx, p, rot), kHitFxSeconds);
    }
    damage(giver->DamageToGive);
}

void HealthManager::OnHit(Collider& col) {
    if (spared()) return;
    if (hp <= 0) Die();
    else reactToHit(true);  // melee: the reaction plays in either form, and no knock-back
    // The hero's kicks and the large form's blows have sounds of their own: a blow is heard for what it is.
    const bool heroBlow = gameObject().CompareTag("Enemy") && !clips.empty() && col.gameObject().GetComponentInParent<HealthManager>() != this;
    if (heroBlow && HulkTransformManager_AR::isHulk) playAtMainCamera(Assets::ref<AudioClip>("sfx/hit"), gameObject());
    else if (heroBlow && HitFeedback::isKick(col.gameObject())) playAtMainCamera(Assets::ref<AudioClip>("sfx/kick"), gameObject());
    else playRandomAtMainCamera(clips, gameObject());
    if (damageGiver* giver = col.gameObject().GetComponent<damageGiver>()) damage(giver->DamageToGive);
}

void HealthManager::OnHit() {
    if (spared()) return;
    hp = 0;
    Die();
}

void HealthManager::OnHit(int dmg, const GameObject* fx, Vec3 pos, Quat rot) {
    if (spared()) return;
    playRandomAtMainCamera(clips, gameObject());
    damage(dmg);
    if (fx) GameObject::Instantiate(*fx, pos, rot);
    if (hp <= 0) Die();
}

void HealthManager::OnHit(int dmg) {
    if (spared()) return;
    playRandomAtMainCamera(clips, gameObject());
    damage(dmg);
    if (hp <= 0) Die();
}

// Every call replays the death animation and sound; the mission hears of it once.
void HealthManager::Die() {
    GameObject& me = gameObject();
    if (me.CompareTag("Player")) {
        setTrigger(me, "Dead");
        playRandomAtMainCamera(gunhitclips, me);
        if (reported_) return;
        reported_ = true;
        if (GameManager* gm = GameManager::instance.get()) gm->OnFailAfter(kHeroFailSeconds);
        else Log::warning("HealthManager: the hero died but no GameManager runs; no failure");
        return;
    }
    if (!me.CompareTag("Enemy")) return;
    if (!reported_) {
        if (GameObject* panel = DefeatPanel.get()) panel->SetActive(true);
    }
    if (FightingPed* ped = me.GetComponent<FightingPed>()) ped->dead = true;
    if (Animator* a = me.GetComponent<Animator>()) a->SetInteger("type", HulkTransformManager_AR::isHulk ? 1 : 2);
    setTrigger(me, "Dead");
    playRandomAtMainCamera(gunhitclips, me);
    if (reported_) return;
    reported_ = true;
    Invoke("offthis_obj", kBodyGoneSeconds);
    if (ObjectiveHandler* oh = ObjectiveHandler::instance.get()) oh->EnemyKilled();
    else Log::warning("HealthManager: '" + me.name + "' defeated but no ObjectiveHandler runs");
}

void HealthManager::OnCollisionEnter(const Collision& col) {
    // Took gates only the hits that arrive here; direct calls to the OnHit overloads are not held
    // back by it.
    if (Took || !col.gameObject || col.gameObject->tag != EnemyTag) return;
    OnHit(col);
    Took = true;
    Invoke("ResetTook", kTookSeconds);
}

void HealthManager::offthis_obj() { gameObject().SetActive(false); }

void HealthManager::off_enemyhealthbar() {
    if (Image* bar = HealthBar.get())
        if (GameObject* floating = bar->gameObject().transform().parent()) floating->SetActive(false);
}

void HealthManager::ResetTook() { Took = false; }

}  // namespace rt
