// Navigation component types by the names scene files use.
#include "platform/nav/register.h"

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"

namespace rt {

void registerNavTypes() {
    Registry::add<NavGeometry>("NavGeometry");
    Registry::add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace rt
