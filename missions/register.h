#pragma once

namespace rt {

// Adds the mission component types (objective tracker, enemy quota, chained duel, guide
// arrow, scene-event relay) and their class-wide values to the registry.
void registerMissionsTypes();

}  // namespace rt
