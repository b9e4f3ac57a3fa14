// Registers every component type of the engine services and the game, once.
#pragma once

namespace rt::app {
void registerAllTypes();
// Adds the engine services that take part in every frame (input, physics, navigation, sound).
void installSystems();
}
