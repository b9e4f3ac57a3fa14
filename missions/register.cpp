// The mission types known to scenes by name, and the class-wide values the driver reads.
#include "missions/register.h"

#include "missions/Ironman_Controler.h"
#include "missions/MissionController.h"
#include "missions/ObjectiveHandler.h"
#include "missions/SceneEventRelay.h"
#include "missions/TargetPod.h"
#include "platform/core/describe.h"

namespace rt {

void registerMissionsTypes() {
    Registry::add<ObjectiveHandler>("ObjectiveHandler");
    Registry::add<MissionController>("MissionController");
    Registry::add<Ironman_Controler>("Ironman_Controler");
    Registry::add<TargetPod>("TargetPod");
    Registry::add<SceneEventRelay>("SceneEventRelay");
    Registry::addStatic<&ObjectiveHandler::instance>("ObjectiveHandler.instance");
}

}  // namespace rt
