// The duel's switches, thrown once its mission group is on.
#include "combat/DuelSetup.h"

#include "combat/FighterEnemy.h"
#include "gameplay/GlobalScripts.h"
#include "missions/Ironman_Controler.h"
#include "platform/core/log.h"
#include "platform/kits/CharacterMotor.h"

namespace rt {

// CurrArena counts from 1, so arena 2 is arenas[1], and anything below 1 means the mission. A
// number past the list or an empty slot falls back to the mission with a warning. OnEnable and
// Start both ask here, so they agree as long as CurrArena stays the same between them.
GameObject* DuelSetup::arena() const {
    const int k = GlobalScripts::CurrArena;
    if (k < 1) return nullptr;
    if (size_t(k) > arenas.size() || !arenas[size_t(k - 1)].get()) {
        Log::warning("DuelSetup on '" + gameObject().name + "': no arena " + std::to_string(k) + "; the mission's duel is fought");
        return nullptr;
    }
    return arenas[size_t(k - 1)].get();
}

void DuelSetup::OnEnable() {
    if (Fighter* f = fighter.get()) f->setEnabled(true);
    else Log::error("DuelSetup on '" + gameObject().name + "': no hero Fighter set");
    for (auto& o : switchOn)
        if (GameObject* g = o.get()) g->SetActive(true);
    for (auto& o : switchOff)
        if (GameObject* g = o.get()) g->SetActive(false);
    // The button is a separate object, so it is switched off along with the component.
    if (HulkTransformManager_AR* large = largeForm.get()) {
        large->setEnabled(false);
        if (GameObject* b = large->transformbtn.get()) b->SetActive(false);
    }
    // Without the controller the method stops here: the switches above are already thrown, but no
    // arena is staged.
    GameObject* mission = GameObject::FindWithTag("GameController");
    Ironman_Controler* chain = mission ? mission->GetComponent<Ironman_Controler>() : nullptr;
    if (!chain) {
        Log::error("DuelSetup on '" + gameObject().name + "': no Ironman_Controler on the GameController");
        return;
    }
    // The controller's own start sets the quota, the statement and the arrow from these.
    chain->Enemyplayer = fighters;
    if (GameObject* place = arena()) {
        // This runs as the mission group switches on, before the siblings after the duel do.
        for (auto& o : missionOnly)
            if (GameObject* g = o.get()) g->SetActive(false);
        // The mission's fighters give way to the arena's own, which replace them in the chain
        // below.
        for (auto& f : fighters)
            if (GameObject* g = f.get()) g->SetActive(false);
        place->SetActive(true);
        if (InputPrompt* h = hint.get()) h->setWords(arenaKeyboard, arenaGamepad);
        chain->Enemyplayer.clear();
        // Passing true includes inactive objects, needed because only the first fighter starts
        // switched on. The order found becomes the order fought.
        for (FighterEnemy* f : place->GetComponentsInChildren<FighterEnemy>(true)) chain->Enemyplayer.emplace_back(&f->gameObject());
    }
    chain->Arrow = arrow;
    chain->missionstatement = statement;
    // Enabled last, so the fighters, arrow and statement are in place before its start reads them.
    chain->setEnabled(true);
}

void DuelSetup::Start() {
    GameObject* place = arena();
    GameObject* spot = place ? place->transform().find("HeroSpot") : nullptr;
    Fighter* hero = fighter.get();
    // In the mission, or in an arena without a "HeroSpot", the hero stays where the set-up placed
    // him.
    if (!spot || !hero) return;
    GameObject& h = hero->gameObject();
    // A hero with a CharacterMotor is moved through it; the transform is written directly only
    // when there is none.
    if (auto* motor = h.GetComponent<CharacterMotor>()) motor->teleport(spot->transform().position());
    else h.transform().setPosition(spot->transform().position());
    h.transform().setRotation(spot->transform().rotation());
}

}  // namespace rt
