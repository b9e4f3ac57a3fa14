#pragma once

namespace rt {

// Adds the mission component types (objective tracker, chained duel, guide arrow, scene-event
// relay, level intro) and their class-wide values to the registry.
void registerMissionsTypes();

// Adds the characters of the HUD lines missions build in code (objective prompts) to the
// glyph set, so the screen's atlas holds them before play shows one. Called by
// registerMissionsTypes, before any window exists.
void registerMissionsGlyphs();

}  // namespace rt
