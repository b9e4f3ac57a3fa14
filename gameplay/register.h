#pragma once

namespace rt {

// Adds the gameplay component types and their class-wide values ("GlobalScripts.CurrLevelIndex",
// "GameManager.instance", ...) to the registry, and the game's sounds to the synthesiser.
void registerGameplayTypes();

}  // namespace rt
