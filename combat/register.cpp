// The combat types known to scenes by name, and the class-wide values the driver reads.
#include "combat/register.h"

#include "combat/ActionReactionAnim.h"
#include "combat/BasicBehaviour.h"
#include "combat/DuelSetup.h"
#include "combat/EnemyShoot.h"
#include "combat/Explosion_G_Controllers.h"
#include "combat/Fighter.h"
#include "combat/FighterEnemy.h"
#include "combat/FightingPed.h"
#include "combat/GenomeCollisionDetector.h"
#include "combat/HealthManager.h"
#include "combat/HitBoxEnemy.h"
#include "combat/HitFeedback.h"
#include "combat/HulkTransformManager_AR.h"
#include "combat/Kickcollidercontrols.h"
#include "combat/MissionController.h"
#include "combat/MyExplosion.h"
#include "combat/ProbAI.h"
#include "combat/ShooterControler.h"
#include "combat/ShooterHealth.h"
#include "combat/Stamina_Controls.h"
#include "combat/damageGiver.h"
#include "platform/core/describe.h"

namespace rt {

void registerCombatTypes() {
    Registry::add<damageGiver>("damageGiver");
    Registry::add<HealthManager>("HealthManager");
    Registry::add<HitBoxEnemy>("HitBoxEnemy");
    Registry::add<HitFlash>("HitFlash");
    Registry::add<Kickcollidercontrols>("Kickcollidercontrols");
    Registry::add<Explosion_G_Controllers>("Explosion_G_Controllers");
    Registry::add<FightingPed>("FightingPed");
    Registry::add<EnemyShoot>("EnemyShoot");
    Registry::add<ShooterControler>("ShooterControler");
    Registry::add<ShooterHealth>("ShooterHealth");
    Registry::add<ProbAI>("ProbAI");
    Registry::add<MyExplosion>("MyExplosion");
    Registry::add<GenomeCollisionDetector>("GenomeCollisionDetector");
    Registry::add<HulkTransformManager_AR>("HulkTransformManager_AR");
    Registry::add<BasicBehaviour>("BasicBehaviour");
    Registry::add<Fighter>("Fighter");
    Registry::add<FighterEnemy>("FighterEnemy");
    Registry::add<ActionReactionAnim>("ActionReactionAnim");
    Registry::add<DuelSetup>("DuelSetup");
    Registry::add<Stamina_Controls>("Stamina_Controls");
    Registry::add<MissionController>("MissionController");
}

}  // namespace rt
