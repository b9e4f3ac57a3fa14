// The keys of the progress store the game reads and writes. Ints unless marked string;
// an absent key reads 0 (or "") unless the reader passes its own default.
#pragma once

#include <string_view>

namespace rt::keys {

inline constexpr std::string_view coins = "coins";                  // coin count; wins add their reward
inline constexpr std::string_view Tank1 = "Tank1";                  // missions unlocked in mission selection
inline constexpr std::string_view LevelOpen = "LevelOpen";          // open entries of the level list
inline constexpr std::string_view SelectedHorse = "SelectedHorse";  // index of the chosen character
inline constexpr std::string_view Playerselect1 = "Playerselect1";  // kept in 1..4 by character selection
inline constexpr std::string_view RateSeen = "RateSeen";            // times the rate prompt was put off
inline constexpr std::string_view Rated = "Rated";                  // 1 once the player chose to rate
inline constexpr std::string_view InventoryStoredToLoad = "InventoryStoredToLoad";  // 1 after quitting from play
inline constexpr std::string_view TotalEarning = "TotalEarning";    // watch-video reward total
inline constexpr std::string_view GameId = "GameId";                // string: local content file prefix
inline constexpr std::string_view StartAppID = "StartAppID";        // string: app id for one ad network
inline constexpr std::string_view ConsentAd = "ConsentAd";          // privacy-consent flag
inline constexpr std::string_view ORVAppRatedOrNot = "ORVAppRatedOrNot";  // the ad utilities' rated flag
inline constexpr std::string_view HeroesOwned = "HeroesOwned";      // bit k set: hero k was bought (hero 0 is always owned)
inline constexpr std::string_view PrivacyAccepted = "PrivacyAccepted";  // 1 once the privacy popup's OK was pressed
inline constexpr std::string_view DailyGiftDay = "DailyGiftDay";    // local day number (days since 1970) of the last daily gift

}  // namespace rt::keys
