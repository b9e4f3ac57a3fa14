#include "gameplay/CutScene.h"

#include "gameplay/GameManager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/kits/MoveBehaviour.h"

namespace rt {

bool CutScene::playing() {
    if (FollowCamera::live() > 0) return true;
    GameManager* gm = GameManager::instance.get();
    GameObject* hero = gm ? gm->Player.get() : nullptr;
    if (!hero) return false;
    if (!hero->activeInHierarchy()) return true;
    const MoveBehaviour* move = hero->GetComponent<MoveBehaviour>();
    return move && move->offjoystickinput;
}

void CutSceneSkip::Update() {
    const bool on = CutScene::playing();
    Time::setFastForward(on && Input::GetButton("Skip") ? kFastForward : 1);
    if (GameObject* p = prompt.get(); p && p->activeSelf() != on) p->SetActive(on);
}

void CutSceneSkip::OnDisable() {
    Time::setFastForward(1);
    if (GameObject* p = prompt.get()) p->SetActive(false);
}

}  // namespace rt
