/*
 * Sets the time scale to 1 as the component awakes.
 */
#include "menus/GameplayPrefab.h"

#include "platform/core/time.h"

namespace rt {

void GameplayPrefab::Awake() { Time::setTimeScale(1); }

}  // namespace rt
