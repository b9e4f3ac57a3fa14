#pragma once

namespace rt {

// Adds the gameplay component types and their class-wide values ("GlobalScripts.CurrLevelIndex",
// "GameManager.instance", ...) to the registry.
void registerGameplayTypes();

}  // namespace rt
