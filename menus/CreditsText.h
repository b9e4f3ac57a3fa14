// The credits panel's text: the game's licence in one line and each library and the font it is
// built on with its licence, taken from the notices compiled into the game, so the panel never
// falls out of step with THIRD-PARTY-NOTICES.txt. The names and licences are shown as
// written; the words around them come from the string tables.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/describe.h"

namespace rt {

class CreditsText final : public Component {
public:
    void OnEnable() override;  // built each time it shows, in the language shown

    // "Name (package): licence" for each notice line "Name (package) - use - licence"; the
    // font's paragraph likewise. Lines that name no licence (copyrights, prose) are left out.
    static std::string summary(std::string_view notices);

    static void describe(Describe<CreditsText>&) {}
};

}  // namespace rt
