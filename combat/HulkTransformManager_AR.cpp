// The transform bar, the change into the large form and back.
#include "combat/HulkTransformManager_AR.h"

#include "combat/BasicBehaviour.h"
#include "gameplay/GameDialogs_AR.h"
#include "gameplay/ProgressKeys.h"
#include "gameplay/PlayerChange.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/input/input.h"
#include "platform/kits/MoveBehaviour.h"
#include "platform/prefs/prefs.h"
#include "platform/render/particle_system.h"
#include "platform/ui/Tween.h"

namespace rt {

void HulkTransformManager_AR::Start() {
    // The flag is static and outlives a scene, so a scene left in the large form would otherwise
    // begin the next one with the bar draining and every enemy hit fatal.
    isHulk = false;
    setActive(transformbtn, false, "transformbtn");
    // The further transform buttons are optional: a scene may have none of them.
    for (const ObjectRef<GameObject>* b : {&transformbtnpan, &transformbtnant, &transformbtnhulk})
        if (GameObject* o = b->get()) o->SetActive(false);
    if (!player_transformbar) Log::warning("HulkTransformManager_AR on '" + gameObject().path() + "': no transform bar; the bar never fills");
    else if (!transformbtn) Log::warning("HulkTransformManager_AR on '" + gameObject().path() + "': no transform button; a full bar offers nothing");
}

void HulkTransformManager_AR::Update() {
    Image* bar = player_transformbar.get();
    if (!bar) return;
    // The keyboard's and pad's transform button works when the on-screen one is offered.
    if (GameObject* b = transformbtn.get(); b && b->activeInHierarchy() && Input::GetButtonDownForPlay("Transform")) {
        // This sets isHulk at once, so the rest of this same Update already takes the draining
        // branch.
        playertransformbighulk();
    }
    const float f = bar->fillAmount();
    // A fill outside 0..1 is left alone: no step is taken, no button is offered and no return is
    // started.
    if (f < 0 || f > 1) return;
    // A frame of game time: the bar stands still at time scale 0 and follows slow motion.
    const float frames = Time::timeScale();
    if (frames <= 0) return;
    if (isHulk) {
        // The step counts frames, not seconds. Going from 1 to 0.05 takes 950 frames at time scale
        // 1, about 16 s at 60 frames per second but 32 s at 30; at time scale 0.5 each step is
        // 0.0005 and it takes 1900 frames.
        bar->setFillAmount(f - kDrainPerFrame * frames);
        // The return clears isHulk immediately, so the next frame fills again from about 0.05 and
        // this call is not repeated.
        if (bar->fillAmount() <= kReturnAt) playertransformation();
    } else {
        bar->setFillAmount(f + kFillPerFrame * frames);
        // The test repeats on each frame the bar is full, so a button hidden by something else
        // comes back; activeSelf spares a button that is already on.
        if (bar->fillAmount() >= 1)
            if (GameObject* b = transformbtn.get(); b && !b->activeSelf()) b->SetActive(true);
    }
}

// The press only opens the change. Blows count as large and the bar drains from here on, while the
// old model stays visible until onlargeplayer runs; at 60 frames per second those 2 s cost about
// 0.12 of the bar.
void HulkTransformManager_AR::playertransformbighulk() {
    if (GameObject* b = Button.get())
        if (Tween* t = b->GetComponent<Tween>()) t->setEnabled(false);
    setActive(transformbtn, false, "transformbtn");
    if (BasicBehaviour* m = movement()) m->onfirethrow();
    clearUI(true);
    isHulk = true;
    if (ParticleSystem* fx = transformeffect.get()) {
        fx->gameObject().SetActive(true);  // an effect that plays when switched on starts here
        if (!fx->isEmitting()) fx->Play();
    }
    // The string is the handler name registered in describe, so renaming the method means changing
    // both.
    Invoke("onlargeplayer", kChangeSeconds);
}

void HulkTransformManager_AR::onlargeplayer() {
    // A return that came during the change animation wins: the selected character stays.
    if (!isHulk) return;
    GameObject* model = nullptr;
    std::string avatar;
    // When no character can be found the old model is left as it is, and the large one is still
    // shown below.
    if (selectedCharacter(model, avatar)) model->SetActive(false);
    if (Animator* a = animator()) {
        if (!bigavatar.empty()) a->SetAvatar(bigavatar);
    }
    setActive(bighulk, true, "bighulk");
    // Brings back the controls that the press hid. If the early return above was taken,
    // onsmallplayer does this instead.
    clearUI(false);
    if (Animator* a = animator()) a->SetBool("Hulk", true);
    setSpeeds(kWalkSpeed, kLargeRunSpeed);
    frameCamera(true);
}

// The follow camera looks at the large form's chest, from further back, so the titan towers in the picture.
void HulkTransformManager_AR::frameCamera(bool large) {
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    OrbitCamera* orbit = cam ? cam->GetComponent<OrbitCamera>() : nullptr;
    // The scaling below is relative, so applying it twice would give 2.56 times the distance. The
    // flag lets each direction through once: a distance of 4 goes to 6.4 and back to 4. A return
    // before the large model appeared finds the flag still false and leaves the camera alone.
    if (!orbit || large == framedLarge_) return;
    const float k = large ? kCameraScale : 1 / kCameraScale;
    orbit->pivotOffset.y *= k;
    orbit->distance *= k;
    framedLarge_ = large;
}

void HulkTransformManager_AR::playertransformation() {
    if (!isHulk) return;
    // Cleared before anything is scheduled: a second call stops at the guard above, and an
    // onlargeplayer still waiting from the press sees it and gives up.
    isHulk = false;
    clearUI(true);
    if (BasicBehaviour* m = movement()) m->onfirethrow();
    Invoke("onsmallplayer", 0);
}

// May run without onlargeplayer having done its work, so each step sets a definite state instead
// of toggling one.
void HulkTransformManager_AR::onsmallplayer() {
    GameObject* model = nullptr;
    std::string avatar;
    const bool known = selectedCharacter(model, avatar);
    if (known) model->SetActive(true);
    setActive(bighulk, false, "bighulk");
    // The skeleton is replaced only when a character was found and has one; an empty name is never
    // handed to the animator.
    if (Animator* a = animator(); a && known && !avatar.empty()) a->SetAvatar(avatar);
    clearUI(false);
    if (Animator* a = animator()) a->SetBool("Hulk", false);
    if (ParticleSystem* fx = transformeffect.get()) fx->gameObject().SetActive(false);
    setSpeeds(kWalkSpeed, kSmallRunSpeed);
    frameCamera(false);
}

BasicBehaviour* HulkTransformManager_AR::movement() const {
    BasicBehaviour* m = gameObject().GetComponent<BasicBehaviour>();
    if (!m) Log::warning("HulkTransformManager_AR on '" + gameObject().path() + "': no BasicBehaviour; no change animation");
    return m;
}

MoveBehaviour* HulkTransformManager_AR::walking() const { return gameObject().GetComponent<MoveBehaviour>(); }

// Asks for BasicBehaviour directly instead of through movement(), which would log a warning,
// because here its absence is acceptable: the object's own Animator is the fallback.
Animator* HulkTransformManager_AR::animator() const {
    if (BasicBehaviour* m = gameObject().GetComponent<BasicBehaviour>())
        if (Animator* a = m->animator()) return a;
    return gameObject().GetComponent<Animator>();
}

void HulkTransformManager_AR::setSpeeds(float walk, float run) {
    if (MoveBehaviour* w = walking()) {
        w->walkSpeed = walk;
        w->runSpeed = run;
    }
}

// The outputs are written only when the result is true, so callers must initialise them and check
// the result before using the model.
bool HulkTransformManager_AR::selectedCharacter(GameObject*& model, std::string& avatar) const {
    PlayerChange* pc = PlayerChange::instance_playerchange.get();
    if (!pc) {
        Log::warning("HulkTransformManager_AR: no PlayerChange in the scene; the character model is not swapped");
        return false;
    }
    // An index counts as known only if it is in range and its slot still refers to an object. With
    // three players, a stored 5 fails and the index from chosen() is tried by the same test.
    auto known = [&](int i) { return i >= 0 && size_t(i) < pc->players.size() && pc->players[size_t(i)].get(); };
    int k = Prefs::GetInt(keys::SelectedHorse);
    if (!known(k)) {
        // The hero set-up shows its fallback character then; swap that one.
        Log::warning("HulkTransformManager_AR: no hero model for SelectedHorse " + std::to_string(k) +
                     "; using the character shown (" + std::to_string(pc->chosen()) + ")");
        k = pc->chosen();
        if (!known(k)) return false;
    }
    model = pc->players[size_t(k)].get();
    // The skeleton list may be shorter than the model list. The avatar is then empty but the
    // result is still true, so the model is swapped without a new skeleton.
    avatar = size_t(k) < pc->avater.size() ? pc->avater[size_t(k)] : std::string();
    if (avatar.empty()) Log::warning("HulkTransformManager_AR: no skeleton for SelectedHorse " + std::to_string(k));
    return true;
}

// Calls come in pairs: each change hides the controls when it starts and shows them again in its
// delayed step.
void HulkTransformManager_AR::clearUI(bool clear) {
    GameDialogs_AR* d = GameDialogs_AR::instance.get();
    if (!d) {
        Log::warning("HulkTransformManager_AR: no GameDialogs_AR; the play controls stay as they are");
        return;
    }
    if (clear) d->ClearUI();
    else d->ShowUI();
}

}  // namespace rt
