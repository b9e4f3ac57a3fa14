// Scene-start step of the character and mission selection screens: normal time again, whatever the
// scene before left the time scale at (a paused or finished mission stops it).
#pragma once

#include "platform/core/describe.h"

namespace rt {

class LevelPlayerPrefab final : public Component {
public:
    void Start() override;
};

}  // namespace rt
