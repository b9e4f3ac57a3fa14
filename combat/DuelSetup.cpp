// The duel's switches, thrown once its mission group is on.
#include "combat/DuelSetup.h"

#include "missions/Ironman_Controler.h"
#include "platform/core/log.h"

namespace rt {

void DuelSetup::OnEnable() {
    if (Fighter* f = fighter.get()) f->setEnabled(true);
    else Log::error("DuelSetup on '" + gameObject().name + "': no hero Fighter set");
    for (auto& o : switchOn)
        if (GameObject* g = o.get()) g->SetActive(true);
    for (auto& o : switchOff)
        if (GameObject* g = o.get()) g->SetActive(false);
    if (HulkTransformManager_AR* large = largeForm.get()) {
        large->setEnabled(false);
        if (GameObject* b = large->transformbtn.get()) b->SetActive(false);
    }
    GameObject* mission = GameObject::FindWithTag("GameController");
    Ironman_Controler* chain = mission ? mission->GetComponent<Ironman_Controler>() : nullptr;
    if (!chain) {
        Log::error("DuelSetup on '" + gameObject().name + "': no Ironman_Controler on the GameController");
        return;
    }
    // The controller's own start sets the quota, the statement and the arrow from these.
    chain->Enemyplayer = fighters;
    chain->Arrow = arrow;
    chain->missionstatement = statement;
    chain->setEnabled(true);
}

}  // namespace rt
