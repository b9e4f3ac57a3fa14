/*
 * Start turns the stored mission count into levelOpen, and Update applies it to the entry buttons
 * every frame and shows or hides the next button.
 */
#include "menus/PlayerUnlockSelection.h"

#include <string>

#include "gameplay/ProgressKeys.h"
#include "menus/menu_common.h"
#include "platform/prefs/prefs.h"

namespace rt {

void PlayerUnlockSelection::Start() {
    Log::info("Open Tanks1 Level: " + std::to_string(Prefs::GetInt(keys::Tank1)));
    levelOpen = menus::clampStored(keys::Tank1, 1, 7);
    if (int(levelsContent.size()) < levelOpen)
        Log::warning("PlayerUnlockSelection: " + std::to_string(levelsContent.size()) + " entries set for " +
                     std::to_string(levelOpen) + " unlocked");
}

void PlayerUnlockSelection::Update() {
    menus::unlockFirst(levelsContent, levelOpen);
    // The range tests come first, so a negative or too large _currentID hides the button instead
    // of reading outside the list.
    bool set = _currentID >= 0 && size_t(_currentID) < playerunlock.size() && playerunlock[size_t(_currentID)].get();
    if (GameObject* n = nextbtn.get()) n->SetActive(set);
}

}  // namespace rt
