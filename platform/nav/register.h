// Registers the navigation component types (NavMeshAgent, NavGeometry) with the type registry.
#pragma once

namespace rt {
void registerNavTypes();
}
