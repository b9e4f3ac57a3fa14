// Read once, when the screen starts: nothing on these screens unlocks a mission.
#include "menus/ShowWhenUnlocked.h"

#include "gameplay/ProgressKeys.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace rt {

void ShowWhenUnlocked::Start() {
    if (Prefs::GetInt(keys::Tank1) < missions) return;
    for (auto& t : targets)
        if (GameObject* g = t.get()) g->SetActive(true);
        else Log::warning("ShowWhenUnlocked on '" + gameObject().name + "': a target is not set");
}

}  // namespace rt
