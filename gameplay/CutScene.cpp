// When a cut-scene has the screen, and what the screen shows and takes then.
#include "gameplay/CutScene.h"

#include "gameplay/GameManager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/kits/MoveBehaviour.h"
#include "platform/render/camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Navigation.h"

namespace rt {

bool CutScene::playing() {
    if (FollowCamera::live() > 0) return true;
    // A shot's own camera drawn over the gameplay camera (an arena circling its ring, a rescue's fixed shots).
    if (Camera* shown = Camera::current(); shown && shown != Camera::main()) return true;
    GameManager* gm = GameManager::instance.get();
    GameObject* hero = gm ? gm->Player.get() : nullptr;
    if (!hero) return false;
    if (!hero->activeInHierarchy()) return true;
    const MoveBehaviour* move = hero->GetComponent<MoveBehaviour>();
    return move && move->offjoystickinput;
}

void CutSceneSkip::Start() {
    // A group of our own, after any the object has: touch controls fade theirs by the device.
    groups_.reserve(hide.size());
    for (auto& o : hide)
        if (GameObject* g = o.get()) groups_.emplace_back(g->AddComponent<CanvasGroup>());
    hidden_ = false;
    setHidden(CutScene::playing());
}

void CutSceneSkip::setHidden(bool on) {
    if (on == hidden_) return;
    hidden_ = on;
    for (auto& g : groups_)
        if (CanvasGroup* c = g.get()) {
            c->alpha = on ? 0.0f : 1.0f;
            c->interactable = !on;
            c->blocksRaycasts = !on;
        }
}

// After this frame's sequences and scheduled calls: a shot that came on this frame is never
// drawn with the HUD over it.
void CutSceneSkip::LateUpdate() { setHidden(CutScene::playing()); }

void CutSceneSkip::Update() {
    const bool on = CutScene::playing();
    if (Input::GetButtonDown("Skip")) armed_ = on && !UiNavigation::took("Skip");
    if (!on || !Input::GetButton("Skip")) armed_ = false;
    Time::setFastForward(armed_ ? kFastForward : 1);
    if (GameObject* p = prompt.get(); p && p->activeSelf() != on) p->SetActive(on);
}

void CutSceneSkip::OnDisable() {
    Time::setFastForward(1);
    armed_ = false;
    setHidden(false);
    if (GameObject* p = prompt.get()) p->SetActive(false);
}

}  // namespace rt
