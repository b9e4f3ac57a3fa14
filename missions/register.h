#pragma once

namespace rt {

// Adds the mission component types (objective tracker, chained duel, guide arrow, scene-event
// relay, level intro) and their class-wide values to the registry.
void registerMissionsTypes();

}  // namespace rt
