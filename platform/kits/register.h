// Registers the kit component types: the follow camera and the third-person controller parts.
#pragma once

namespace rt {
void registerKitsTypes();
}
