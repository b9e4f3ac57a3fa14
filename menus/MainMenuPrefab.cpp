/*
 * Clears the loading-scene flag and sets the time scale to 1.
 */
#include "menus/MainMenuPrefab.h"

#include "platform/core/time.h"
#include "startup/FullInster_ImageController.h"

namespace rt {

void MainMenuPrefab::Start() {
    FullInster_ImageController::isLoadingScene = false;
    Time::setTimeScale(1);
}

}  // namespace rt
