// Registers every component type of the engine services and the game, once.
#pragma once

namespace rt::app {
void registerAllTypes();
// Adds the engine services that take part in every frame (input, physics, navigation, sound).
void installSystems();
// Ties the services to each other where none may depend on the other (button sounds, the stick
// driving the movement axes, rigs drawn as meshes, hits played on animators...): what the game
// runs with, for the game and for benches that measure it.
void connectServices();
}
