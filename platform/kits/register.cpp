/*
 * Adds the kit component types to the Registry, each under a string spelled like its class; a new
 * kit component needs both its header included here and its own add line.
 */
#include "platform/kits/register.h"

#include "platform/core/describe.h"
#include "platform/kits/CharacterMotor.h"
#include "platform/kits/FlyBehaviour.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/LaserBeam.h"
#include "platform/kits/MoveBehaviour.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/kits/WeaponBullet.h"
#include "platform/kits/WeaponDamage.h"
#include "platform/kits/WeaponLauncher.h"

namespace rt {

void registerKitsTypes() {
    // The names are plain string literals, so renaming a class does not change the name it is
    // registered under.
    Registry::add<FollowCamera>("FollowCamera");
    Registry::add<CharacterMotor>("CharacterMotor");
    Registry::add<ThirdPersonController>("ThirdPersonController");
    Registry::add<MoveBehaviour>("MoveBehaviour");
    Registry::add<FlyBehaviour>("FlyBehaviour");
    Registry::add<OrbitCamera>("OrbitCamera");
    Registry::add<LaserBeam>("LaserBeam");
    Registry::add<WeaponLauncher>("WeaponLauncher");
    Registry::add<WeaponBullet>("WeaponBullet");
    Registry::add<WeaponDamage>("WeaponDamage");
}

}  // namespace rt
