// Spinning about the object's own axes, by time or (Carrotate) by frame.
#include "missions/Rotators.h"

#include "platform/core/time.h"

namespace rt {

void rotation::Update() { transform().rotate({0, 0, RotationSpeed * Time::deltaTime()}); }
void ObjectRotaion::Update() { transform().rotate({0, 90 * Time::deltaTime(), 0}); }
void Keyrotate::Update() { transform().rotate({0, RotationSpeed * Time::deltaTime(), 0}); }
void Carrotate::Update() { transform().rotate({0, speed, 0}); }

}  // namespace rt
