/*
 * Scales the turn by the frame's time, so the speed does not depend on the frame rate.
 */
#include "menus/Turntable.h"

#include "platform/core/object.h"
#include "platform/core/time.h"

namespace rt {

void Turntable::Update() { transform().rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }

}  // namespace rt
