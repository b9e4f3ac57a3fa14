// The game's configuration for the start-up layer: the content pass phrase, the ad networks'
// identifiers and every network address the game fetches from. Read from
// "<config folder>/startup.cfg" (lines "Name = value", '#' starts a comment); the pass phrase
// falls back to the build's value. Values are never written to the log: a bad line is
// reported by its number and name only.
#pragma once

#include <string>

namespace rt {

struct StartupConfig {
    // The build's pass phrase (RT_CIPHER_PASSWORDS when configuring the build).
    static std::string buildPassPhrase();
    // The network addresses: the game ships with none, so without a configuration it makes no
    // request and runs offline at once. An http(s) URL, or a file name in the assets folder.
    static inline std::string connectivityCheck;  // "Network.ConnectivityCheck": answered means online
    static inline std::string houseAdPictures;    // "Network.HouseAdPictures": prefix of the house-ad picture names
    static inline std::string gifPictures;        // "Network.GifPictures": prefix of "<package>.gif"
    // The pages the main menu's channel buttons open in the desktop's browser ("Links.RateUs",
    // "Links.Service", "Links.MoreApps", "Links.MoreGames"): https URLs only, none shipped; a
    // button without its page is hidden.
    static inline std::string rateUsPage, servicePage, moreAppsPage, moreGamesPage;

    // Applies the build's defaults, then the file when it exists. Keys:
    // "AGameUtils.Cipher_Passwords", "AdIDs.<field>", "Network.<address>", "Links.<page>"
    // above. False when the file had bad lines (a page that is not an https URL is one).
    static bool apply(const std::string& configFile);
    // apply() on "<xdgConfigDir>/startup.cfg".
    static bool applyDefault();
};

}  // namespace rt
