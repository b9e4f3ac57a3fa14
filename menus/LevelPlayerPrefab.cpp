/*
 * Sets the global time scale to 1 when the component starts.
 */
#include "menus/LevelPlayerPrefab.h"

#include "platform/core/time.h"

namespace rt {

void LevelPlayerPrefab::Start() { Time::setTimeScale(1); }

}  // namespace rt
