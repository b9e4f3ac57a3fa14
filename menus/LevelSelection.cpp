/*
 * Opens level-list entries by the stored LevelOpen count and loads the scene an entry names. Awake
 * reads the count once, so Update, which reapplies it to the entries each frame, does not pick up
 * later changes to the store. ChangeScene replaces the list with the loading panel before it asks
 * for the scene.
 */
#include "menus/LevelSelection.h"

#include "gameplay/ProgressKeys.h"
#include "menus/menu_common.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"

namespace rt {

void LevelSelection::Awake() {
    Log::info("Levlssss" + std::to_string(Prefs::GetInt(keys::LevelOpen)));
    levelOpen = menus::clampStored(keys::LevelOpen, 1, 3);
    Log::info(std::to_string(levelOpen));
}

void LevelSelection::Update() { menus::unlockFirst(levelsContent, levelOpen); }

void LevelSelection::ChangeScene(std::string sceneName) {
    menus::playSound(*this, buttonSound);
    // A name the build list lacks would leave the loading panel up for good: refuse it first.
    if (!SceneManager::entry(sceneName)) {
        Log::warning("LevelSelection: no scene '" + sceneName + "' in the build list; staying on the list");
        return;
    }
    setActive(loading, true, "loading");
    setActive(bg, false, "bg");
    setActive(scroll, false, "scroll");
    setActive(btns, false, "btns");
    // Static, so the name outlives this component when the scene changes.
    levelLoaded = sceneName;
    SceneManager::LoadScene(sceneName);
}

void LevelSelection::OnBtnBack() {
    menus::playSound(*this, buttonSound);
    menus::loadRelative(-1, "LevelSelection");
}

}  // namespace rt
