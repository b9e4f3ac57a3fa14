/*
 * Runs a duel as a chain driven by defeats. Start clears the counters, then set_totalenemy aims
 * the arrow at the first enemy and takes quota and statement from the table row of the current
 * level index. Each Counter_enemy call then either reports success or switches on the next enemy
 * and aims the arrow at it. The first enemy is only aimed at, so it must already be active in the
 * scene.
 */
#include "missions/Ironman_Controler.h"

#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "missions/TargetPod.h"
#include "platform/core/log.h"

namespace rt {

const std::vector<Ironman_Controler::Duel>& Ironman_Controler::duels() {
    static const std::vector<Duel> table = {
        {1, "duel.1.statement"},
        {2, "duel.2.statement"},
        {3, "duel.3.statement"},
    };
    return table;
}

void Ironman_Controler::Start() {
    // Cleared before set_totalenemy, which uses enemycount as the index of the enemy to aim at;
    // values from the scene are discarded.
    enemycount = 0;
    totalenemy = 0;
    set_totalenemy();
}

GameObject* Ironman_Controler::enemy(int index) const {
    // The sign is tested before the cast. An unset entry inside the list also falls through to the
    // warning.
    if (index >= 0 && size_t(index) < Enemyplayer.size())
        if (GameObject* e = Enemyplayer[size_t(index)].get()) return e;
    Log::warning("Ironman_Controler: no enemy " + std::to_string(index));
    return nullptr;
}

void Ironman_Controler::pointArrowAt(GameObject* target) {
    GameObject* a = Arrow.get();
    TargetPod* pod = a ? a->GetComponent<TargetPod>() : nullptr;
    if (pod) pod->setarowtarget(target);
    else Log::warning("Ironman_Controler: the arrow has no TargetPod");
}

void Ironman_Controler::set_totalenemy() {
    if (GameObject* first = enemy(enemycount)) pointArrowAt(first);
    const int L = GlobalScripts::CurrLevelIndex;
    if (L < 0 || size_t(L) >= duels().size()) return;  // no quota: the chain never ends in a win
    totalenemy = duels()[size_t(L)].totalenemy;
    if (Text* t = missionstatement.get()) t->setKey(std::string(duels()[size_t(L)].statement));
    else Log::warning("Ironman_Controler: missionstatement is not set");
}

void Ironman_Controler::Counter_enemy() {
    ++enemycount;
    const int L = GlobalScripts::CurrLevelIndex;
    // At level index 1 the quota is 2: the first defeat makes enemycount 1 and brings on entry 1,
    // the second makes it 2 and wins. The test is for equality, so later defeats do not report
    // success again.
    if (L >= 0 && size_t(L) < duels().size() && enemycount == totalenemy) {
        if (GameManager* gm = GameManager::instance.get()) gm->OnSuccess();
        else Log::warning("Ironman_Controler: duel won but no GameManager runs");
        return;
    }
    GameObject* next = enemy(enemycount);
    if (!next) return;  // past the last enemy: nothing more to bring on
    next->SetActive(true);
    pointArrowAt(next);
}

}  // namespace rt
