#pragma once

namespace rt {

// Adds the menu component types (main menu, character, mission and level selection, the
// start-up screen) and their class-wide values to the registry.
void registerMenusTypes();

}  // namespace rt
