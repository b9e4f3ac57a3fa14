// The mission types known to scenes by name, and the class-wide values the driver reads.
#include "missions/register.h"

#include "missions/DestinationPicker.h"
#include "missions/Firechecker.h"
#include "missions/AnimatedMaterial.h"
#include "missions/Change_Color.h"
#include "missions/CheckPoint.h"
#include "missions/FireLaser_Mine.h"
#include "missions/Flickering_0020light_0020Blink.h"
#include "missions/Ironman_Controler.h"
#include "missions/Key_Partical.h"
#include "missions/LevelIntro.h"
#include "missions/PositionChecker.h"
#include "missions/Spawner.h"
#include "missions/Start1.h"
#include "missions/camracontrol.h"
#include "missions/MovementCamera.h"
#include "missions/NavMeshMovement.h"
#include "missions/NavMeshMovement1.h"
#include "missions/NavMeshMovementPoints.h"
#include "missions/ObjectiveHandler.h"
#include "missions/Oscillators.h"
#include "missions/RescueController.h"
#include "missions/Rotators.h"
#include "missions/SceneEventRelay.h"
#include "missions/TargetPod.h"
#include "platform/core/describe.h"

namespace rt {

// Ties each mission component type to the string that scenes use for it. In every entry the string
// is spelled exactly like the class, odd spellings included, so the text is data as much as the
// class name is. Renaming a class and its string together would cut off scenes that still hold the
// old name. Nothing is created here; the function only fills the registry, so it has to run before
// a scene names one of these types.
void registerMissionsTypes() {
    Registry::add<ObjectiveHandler>("ObjectiveHandler");
    Registry::add<LevelIntro>("LevelIntro");
    Registry::add<Ironman_Controler>("Ironman_Controler");
    Registry::add<TargetPod>("TargetPod");
    Registry::add<SceneEventRelay>("SceneEventRelay");
    // Rescue missions.
    Registry::add<RescueController>("RescueController");
    Registry::add<DestinationPicker>("DestinationPicker");
    Registry::add<Firechecker>("Firechecker");
    // Patrols and motion.
    Registry::add<NavMeshMovement>("NavMeshMovement");
    Registry::add<NavMeshMovementPoints>("NavMeshMovementPoints");
    Registry::add<NavMeshMovement1>("NavMeshMovement1");
    Registry::add<MovementCamera>("MovementCamera");
    // No include above is named after the MovementTo types; their declarations arrive through a
    // header that holds several types.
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
    // Pickups, checkpoints and hazards.
    Registry::add<CheckPoint>("CheckPoint");
    Registry::add<Textshower>("Textshower");
    Registry::add<Key_Partical>("Key_Partical");
    Registry::add<Hammer_Spawn>("Hammer_Spawn");
    Registry::add<Spawner>("Spawner");
    Registry::add<FireLaser_Mine>("FireLaser_Mine");
    // A scene must use this spelling, and the field names inner, outer and Camra from the type's
    // describe().
    Registry::add<camracontrol>("camracontrol");
    Registry::add<Change_Color>("Change_Color");
    Registry::add<PositionChecker>("PositionChecker");
    // Decoration.
    Registry::add<AnimatedMaterial>("AnimatedMaterial");
    Registry::add<csAnimationPlay>("csAnimationPlay");
    // The _0020 parts belong to both the identifier and the string, so a scene has to write them
    // too.
    Registry::add<Flickering_0020light_0020Blink>("Flickering_0020light_0020Blink");
    Registry::add<Start1>("Start1");
}

}  // namespace rt
