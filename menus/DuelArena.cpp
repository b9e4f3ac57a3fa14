// The duel entry scene: sets the mission and loads the gameplay scene.
#include "menus/DuelArena.h"

#include "gameplay/GlobalScripts.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace rt {

void DuelArena::Start() {
    // Checked before anything is set, so a missing scene leaves mission and arena untouched; if
    // `back` is missing too, nothing loads.
    if (!SceneManager::entry(scene)) {
        Log::error("DuelArena: no scene '" + scene + "' in the build list; back to '" + back + "'");
        if (SceneManager::entry(back)) SceneManager::LoadScene(back);
        return;
    }
    // Class-wide values, so the choice outlives this component when the scene changes.
    GlobalScripts::CurrLevelIndex = mission;
    GlobalScripts::CurrArena = arena;
    const Scene* here = SceneManager::GetActiveScene();
    // Logged counting from 1: index 1 reads as mission 2.
    Log::info("DuelArena: '" + (here ? here->name : std::string("?")) + "' plays mission " + std::to_string(mission + 1) +
              (arena ? ", arena " + std::to_string(arena) : std::string()) + " in '" + scene + "'");
    SceneManager::LoadScene(scene);
}

}  // namespace rt
