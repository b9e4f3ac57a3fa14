// The facing check.
#include "missions/PositionChecker.h"

#include "platform/core/log.h"

namespace rt {

// The vector between the two is not normalised, so only the sign tells facing; the size grows with
// distance. An offset of (3, 0, 0) against forward (0, 0, 1) gives 0, which the caller counts as
// not facing.
float facing(const Transform& a, const Transform& b) {
    const Vec3 d = b.position() - a.position();
    const Vec3 f = a.forward();
    return d.x * f.x + d.y * f.y + d.z * f.z;
}

void PositionChecker::Update() {
    const GameObject* t = target.get();
    if (!t) return;
    if (facing(transform(), t->transform()) > 0) {
        Log::info("Player is facing");
        Log::info(facing(t->transform(), transform()) > 0 ? "enemy is facing" : "enemy is not facing");
    } else {
        Log::info("player is not facing");
    }
}

}  // namespace rt
