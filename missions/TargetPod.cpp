/*
 * Aims afresh each Update, so a moving target is followed; without one, the heading stays.
 */
#include "missions/TargetPod.h"

namespace rt {

void TargetPod::Update() {
    if (GameObject* t = arrowTarget.get()) transform().lookAt(t->transform().position(), Vec3::up());
}

}  // namespace rt
