#pragma once

namespace rt {

// Adds the combat component types (health, hit boxes, attack colliders, the kick trigger and
// the flags the hero's form and kicks set) and their class-wide values to the registry.
void registerCombatTypes();

}  // namespace rt
