// Joins the input state to the frame: at the start of each frame the events collected
// since the last one become what Update steps read.
#pragma once

#include "platform/core/engine.h"

namespace rt {

class InputSystem final : public System {
public:
    void beginFrame() override;
};

}  // namespace rt
