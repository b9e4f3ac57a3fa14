// Scene-start step of the gameplay scene: normal time again, whatever the
// scene before left the time scale at (a paused or finished mission stops it). Done as the
// scene is created, so a pause asked for before its first frame is not undone by it.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class GameplayPrefab final : public Component {
public:
    void Awake() override;
};

}  // namespace rt
