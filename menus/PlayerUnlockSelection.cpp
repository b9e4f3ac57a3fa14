#include "menus/PlayerUnlockSelection.h"

#include <string>

#include "gameplay/ProgressKeys.h"
#include "menus/menu_common.h"
#include "platform/prefs/prefs.h"

namespace rt {

void PlayerUnlockSelection::Start() {
    Log::info("Open Tanks1 Level: " + std::to_string(Prefs::GetInt(keys::Tank1)));
    levelOpen = menus::clampStored(keys::Tank1, 1, 7);
    // Fewer entries than missions is usual (one per hero); none at all is a scene mistake.
    if (levelsContent.empty()) Log::warning("PlayerUnlockSelection: no entries set");
}

void PlayerUnlockSelection::Update() {
    menus::unlockFirst(levelsContent, levelOpen);
    // The range tests come first, so a negative or too large _currentID hides the button instead
    // of reading outside the list.
    bool set = _currentID >= 0 && size_t(_currentID) < playerunlock.size() && playerunlock[size_t(_currentID)].get();
    if (GameObject* n = nextbtn.get()) n->SetActive(set);
}

}  // namespace rt
