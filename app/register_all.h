// Registers every component type of the engine services and the game, once.
#pragma once

namespace rt::app {
void registerAllTypes();
}
