// Scene-start step of the main menu: normal time again (a result dialog may have stopped
// it) and the house interstitial's loading-scene flag cleared.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class MainMenuPrefab final : public Component {
public:
    void Start() override;
};

}  // namespace rt
