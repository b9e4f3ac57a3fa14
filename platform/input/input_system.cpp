// Input joins the frame through this system; see input.h for what a frame sees.
#include "platform/input/input_system.h"

#include "platform/core/time.h"
#include "platform/input/input.h"

namespace rt {

void InputSystem::beginFrame() { Input::beginFrame(Time::unscaledDeltaTime()); }

}  // namespace rt
