// Puts the scene's content prefix into the progress store ("GameId") when it is created;
// the splash and privacy screens read it to name their local content files.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace rt {

class GameId final : public Component {
public:
    std::string gameid;  // letters, digits, '_' and '-' only; empty: no prefix

    void Awake() override;

    static void describe(Describe<GameId>& d) { d.field<&GameId::gameid>("gameid"); }
};

}  // namespace rt
