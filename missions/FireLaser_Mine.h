// A laser mine: the first startfirelaser (a scene event) arms its beam to fire on its own;
// every later one stops the automatic fire and shoots a single beam instead.
#pragma once

#include "platform/core/describe.h"
#include "platform/kits/LaserBeam.h"

namespace rt {

class FireLaser_Mine final : public Component {
public:
    ObjectRef<LaserBeam> LaserBeams;  // the mine's beam weapon
    int count = 0;                    // 0 until the first startfirelaser, then 1

    void startfirelaser();

    void Awake() override { count = 0; }

    static void describe(Describe<FireLaser_Mine>& d) {
        d.field<&FireLaser_Mine::LaserBeams>("LaserBeams");
        d.field<&FireLaser_Mine::count>("count");
        d.handler<&FireLaser_Mine::startfirelaser>("startfirelaser");
    }
};

}  // namespace rt
