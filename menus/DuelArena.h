// The arena's way into a one-on-one fight: the level list's entries each load a small scene
// holding this component, which picks the chained-duel mission and the arena, and goes on to
// the gameplay scene that stages it. The duel itself (the arena's place and fighters, the
// bars, the chain) lives there.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace rt {

class DuelArena final : public Component {
public:
    int mission = 1;               // 0-based mission index of the chained duel in `scene`
    int arena = 0;                 // which of the level list's arenas (1..3); 0 plays the mission as it is
    std::string scene = "Scene 6"; // the gameplay scene
    std::string back = "MissionSelection";  // where a missing gameplay scene leaves the player

    void Start() override;

    static void describe(Describe<DuelArena>& d) {
        d.field<&DuelArena::mission>("mission");
        d.field<&DuelArena::arena>("arena");
        d.field<&DuelArena::scene>("scene");
        d.field<&DuelArena::back>("back");
    }
};

}  // namespace rt
