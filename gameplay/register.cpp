// The gameplay types known to scenes by name, and the class-wide values the driver reads.
#include "gameplay/register.h"

#include "gameplay/AGameUtils.h"
#include "gameplay/CutScene.h"
#include "gameplay/GameDialogs_AR.h"
#include "gameplay/GameId.h"
#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "gameplay/MissionNumberLabel.h"
#include "gameplay/PlayerChange.h"
#include "gameplay/TimeController.h"
#include "platform/core/describe.h"

namespace rt {

void registerGameplayTypes() {
    Registry::add<GameId>("GameId");
    Registry::add<GameDialogs_AR>("GameDialogs_AR");
    Registry::add<GameManager>("GameManager");
    Registry::add<TimeController>("TimeController");
    Registry::add<CutSceneSkip>("CutSceneSkip");
    Registry::add<MissionNumberLabel>("MissionNumberLabel");
    Registry::add<PlayerChange>("PlayerChange");
    Registry::addStatic<&GlobalScripts::CurrLevelIndex>("GlobalScripts.CurrLevelIndex");
    Registry::addStatic<&GlobalScripts::CurrArena>("GlobalScripts.CurrArena");
    Registry::addStatic<&GameManager::instance>("GameManager.instance");
    Registry::addStatic<&GameDialogs_AR::instance>("GameDialogs_AR.instance");
    Registry::addStatic<&TimeController::isTimeOver>("TimeController.isTimeOver");
    Registry::addStatic<&PlayerChange::instance_playerchange>("PlayerChange.instance_playerchange");
    Registry::addStatic<&AGameUtils::PACKAGE_NAME>("AGameUtils.PACKAGE_NAME");
    Registry::addStatic<&AGameUtils::MORE_APPS_DN>("AGameUtils.MORE_APPS_DN");
}

}  // namespace rt
