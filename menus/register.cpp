// The menu types known to scenes by name, and the class-wide values the driver reads.
#include "menus/CreditsText.h"
#include "menus/register.h"

#include "menus/DailyRewardScript.h"
#include "menus/DuelArena.h"
#include "menus/GameplayPrefab.h"
#include "menus/HorseSelection.h"
#include "menus/LevelPlayerPrefab.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuPrefab.h"
#include "menus/MainMenu_AR.h"
#include "menus/MissionOneSelection.h"
#include "menus/PlayerUnlockSelection.h"
#include "menus/ShowWhenUnlocked.h"
#include "menus/Playtutorial.h"
#include "menus/SettingsScreen.h"
#include "menus/StartupScreen.h"
#include "menus/Turntable.h"
#include "menus/WatchVideoCaller.h"

namespace rt {

// The strings are the names scenes use, so they are data: changing one breaks the scenes that
// carry it, while the C++ class can be renamed as long as its string stays. A new menu type needs
// its include and a line here, and this must run before a scene that names the type is loaded.
void registerMenusTypes() {
    Registry::add<MainMenu_AR>("MainMenu_AR");
    Registry::add<CreditsText>("CreditsText");
    Registry::add<MainMenuPrefab>("MainMenuPrefab");
    Registry::add<HorseSelection>("HorseSelection");
    Registry::add<PlayerUnlockSelection>("PlayerUnlockSelection");
    Registry::add<MissionOneSelection>("MissionOneSelection");
    Registry::add<LevelSelection>("LevelSelection");
    Registry::add<LevelPlayerPrefab>("LevelPlayerPrefab");
    Registry::add<GameplayPrefab>("GameplayPrefab");
    // Its describe also lists the static bootstrapped, a value that belongs to the class and not
    // to one scene's component.
    Registry::add<StartupScreen>("StartupScreen");
    Registry::add<SettingsScreen>("SettingsScreen");
    Registry::add<Turntable>("Turntable");
    Registry::add<DailyRewardScript>("DailyRewardScript");
    // No include above bears this name; the type comes in through one of the other menu headers.
    Registry::add<WelcomeReward>("WelcomeReward");
    Registry::add<WatchVideoCaller>("WatchVideoCaller");
    Registry::add<Playtutorial>("Playtutorial");
    Registry::add<DuelArena>("DuelArena");
    Registry::add<ShowWhenUnlocked>("ShowWhenUnlocked");
}

}  // namespace rt
