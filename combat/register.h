#pragma once

namespace rt {

// Adds the combat component types (health, hit boxes, attack colliders, the kick trigger and
// the flags the hero's form and kicks set) and their class-wide values to the registry.
void registerCombatTypes();

// Adds the characters of the mission statements the enemy quota shows to the glyph set, so the
// screen's atlas holds them before play shows one. Called by registerCombatTypes.
void registerCombatGlyphs();

}  // namespace rt
