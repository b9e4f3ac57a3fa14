// Registers the kit component types (the follow camera so far).
#pragma once

namespace rt {
void registerKitsTypes();
}
