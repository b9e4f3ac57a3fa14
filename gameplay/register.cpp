// The gameplay types known to scenes by name, the class-wide values the driver reads, and the
// people's clips the animator controllers name.
#include "gameplay/register.h"

#include "gameplay/AGameUtils.h"
#include "gameplay/CutScene.h"
#include "gameplay/GameDialogs_AR.h"
#include "gameplay/GameId.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameSounds.h"
#include "gameplay/GlobalScripts.h"
#include "gameplay/MissionNumberLabel.h"
#include "gameplay/PlayerChange.h"
#include "gameplay/TimeController.h"
#include "gameplay/clips/clips.h"
#include "platform/core/describe.h"

namespace rt {

void registerGameplayTypes() {
    registerGameSounds();
    clips::registerHumanoidClips();  // before any scene's animator controllers name them
    Registry::add<GameId>("GameId");
    Registry::add<GameDialogs_AR>("GameDialogs_AR");
    Registry::add<GameManager>("GameManager");
    Registry::add<TimeController>("TimeController");
    Registry::add<CutSceneSkip>("CutSceneSkip");
    Registry::add<MissionNumberLabel>("MissionNumberLabel");
    Registry::add<PlayerChange>("PlayerChange");
    Registry::addStatic<&GlobalScripts::CurrLevelIndex>("GlobalScripts.CurrLevelIndex");
    Registry::addStatic<&GlobalScripts::CurrArena>("GlobalScripts.CurrArena");
    Registry::addStatic<&AGameUtils::PACKAGE_NAME>("AGameUtils.PACKAGE_NAME");
    Registry::addStatic<&AGameUtils::MORE_APPS_DN>("AGameUtils.MORE_APPS_DN");
    Registry::addStatic<&AGameUtils::PRODUCT_NAME>("AGameUtils.PRODUCT_NAME");
    Registry::addStatic<&AGameUtils::EMAIL_VERSION>("AGameUtils.EMAIL_VERSION");
    Registry::addStatic<&AGameUtils::EMAIL_ID>("AGameUtils.EMAIL_ID");
    Registry::addStatic<&AGameUtils::FLURRY_ID>("AGameUtils.FLURRY_ID");
}

}  // namespace rt
