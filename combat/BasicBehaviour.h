// The hero's movement controller. For now only the class-wide kick flag the kick
// collider reads; movement, attacks and the flag's upkeep come with the controller.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class BasicBehaviour : public Component {
public:
    // True while the hero's animator is in the kick state "KB_p_MidKickStraight_R".
    static inline bool kick_mode = false;
};

}  // namespace rt
