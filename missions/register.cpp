// The mission types known to scenes by name, and the class-wide values the driver reads.
#include "missions/register.h"

#include "missions/Ironman_Controler.h"
#include "missions/MissionController.h"
#include "missions/MovementCamera.h"
#include "missions/NavMeshMovement.h"
#include "missions/NavMeshMovement1.h"
#include "missions/NavMeshMovementPoints.h"
#include "missions/ObjectiveHandler.h"
#include "missions/Oscillators.h"
#include "missions/Rotators.h"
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
    // Patrols and motion.
    Registry::add<NavMeshMovement>("NavMeshMovement");
    Registry::add<NavMeshMovementPoints>("NavMeshMovementPoints");
    Registry::add<NavMeshMovement1>("NavMeshMovement1");
    Registry::add<MovementCamera>("MovementCamera");
    Registry::add<MovementToX>("MovementToX");
    Registry::add<MovementToX1>("MovementToX1");
    Registry::add<MovementToX2>("MovementToX2");
    Registry::add<MovementToX3>("MovementToX3");
    Registry::add<MovementToZ>("MovementToZ");
    Registry::add<MovementToZ1>("MovementToZ1");
    Registry::add<MovementToZ2>("MovementToZ2");
    Registry::add<MovementToY>("MovementToY");
    Registry::add<rotation>("rotation");
    Registry::add<ObjectRotaion>("ObjectRotaion");
    Registry::add<Keyrotate>("Keyrotate");
    Registry::add<Carrotate>("Carrotate");
}

}  // namespace rt
