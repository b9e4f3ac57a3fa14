/*
 * Stages the opening shot in OnEnable and schedules EndIt, which clears it away and hands over to
 * the objective tracker and then the game manager. Only the ToEnable objects are switched on here,
 * so the camera must already be active or be listed there.
 */
#include "missions/LevelIntro.h"

#include "gameplay/GameManager.h"
#include "missions/ObjectiveHandler.h"
#include "platform/core/log.h"
#include "platform/kits/FollowCamera.h"

namespace rt {

void LevelIntro::OnEnable() {
    Camera* cam = Cam.get();
    FollowCamera* follow = cam ? cam->gameObject().GetComponent<FollowCamera>() : nullptr;
    GameObject* dummie = CamDummie.get();
    if (dummie) {
        if (follow) follow->setTarget(dummie);
        else Log::warning("LevelIntro: the intro camera has no FollowCamera");
    }
    if (DontRotate) {
        // Copied once; later turns of CamDummie are not passed on by this component.
        if (cam && dummie) cam->transform().setRotation(dummie->transform().rotation());
        else Log::warning("LevelIntro: DontRotate needs both Cam and CamDummie");
    }
    for (auto& o : ToEnable)
        if (GameObject* g = o.get()) g->SetActive(true);
    // Switched off and on again before the end: one end, counted from now.
    CancelInvoke("EndIt");
    // Found by name: the string must match the handler registered in describe.
    Invoke("EndIt", delay);
}

void LevelIntro::EndIt() {
    if (GameObject* d = CamDummie.get()) d->SetActive(false);
    if (Camera* cam = Cam.get()) cam->gameObject().SetActive(false);
    // These go off even if they were already on before the intro.
    for (auto& o : ToEnable)
        if (GameObject* g = o.get()) g->SetActive(false);
    if (ObjectiveHandler* oh = ObjectiveHandler::instance.get()) oh->InitObjeiveMech();
    else Log::warning("LevelIntro: no ObjectiveHandler runs; the objectives do not start");
    if (GameManager* gm = GameManager::instance.get()) gm->Startfunc();
    // Removes only this component and leaves its object, so enabling the object again does not
    // replay the intro.
    GameObject::Destroy(this);
}

}  // namespace rt
