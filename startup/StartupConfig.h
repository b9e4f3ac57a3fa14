// The game's configuration for the start-up layer: the content pass phrase and the ad
// networks' identifiers. Read from "<config folder>/startup.cfg" (lines "Name = value",
// '#' starts a comment); the pass phrase falls back to the build's value. Values are
// never written to the log: a bad line is reported by its number and name only.
#pragma once

#include <string>

namespace rt {

struct StartupConfig {
    // The build's pass phrase (RT_CIPHER_PASSWORDS when configuring the build).
    static std::string buildPassPhrase();
    // Applies the build's defaults, then the file when it exists. Keys:
    // "AGameUtils.Cipher_Passwords", "AdIDs.<field>". False when the file had bad lines.
    static bool apply(const std::string& configFile);
    // apply() on "<xdgConfigDir>/startup.cfg".
    static bool applyDefault();
};

}  // namespace rt
