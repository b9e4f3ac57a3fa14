// Shows what only a player who has come far enough may use: its targets are switched on when
// the screen starts if the stored count of unlocked missions ("Tank1") reaches `missions` (the
// level list's button on mission selection, once mission 2 is open), and left off otherwise.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace rt {

class ShowWhenUnlocked final : public Component {
public:
    int missions = 2;                            // unlocked missions needed, >= 1
    std::vector<ObjectRef<GameObject>> targets;  // switched on once unlocked

    void Start() override;

    static void describe(Describe<ShowWhenUnlocked>& d) {
        d.field<&ShowWhenUnlocked::missions>("missions");
        d.field<&ShowWhenUnlocked::targets>("targets");
    }
};

}  // namespace rt
