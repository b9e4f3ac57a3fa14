// The laser mine's switch.
#include "missions/FireLaser_Mine.h"

#include "platform/core/log.h"

namespace rt {

void FireLaser_Mine::startfirelaser() {
    LaserBeam* beam = LaserBeams.get();
    // Returning before count changes means a call without a beam is not used up: the first call
    // that finds one still arms it.
    if (!beam) {
        Log::warning("FireLaser_Mine on '" + gameObject().name + "': no LaserBeams");
        return;
    }
    if (count == 0) {
        beam->SetAutoFire(true);
        count = 1;
        return;
    }
    beam->SetAutoFire(false);
    beam->Fire();
}

}  // namespace rt
