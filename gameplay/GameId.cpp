// The content prefix written to the progress store when the scene creates the component.
#include "gameplay/GameId.h"

#include "gameplay/ProgressKeys.h"
#include "platform/core/log.h"
#include "platform/files/names.h"
#include "platform/prefs/prefs.h"

namespace rt {

void GameId::Awake() {
    // The prefix ends up in file paths: anything but a plain name is refused, and the
    // stored value is left as it was.
    if (!isValidGameId(gameid)) {
        Log::warning("GameId refused (letters, digits, '_' and '-' only): " + printableName(gameid));
        return;
    }
    Log::info(gameid);
    Prefs::SetString(keys::GameId, gameid);
}

}  // namespace rt
