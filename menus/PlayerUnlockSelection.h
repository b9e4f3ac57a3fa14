// A list screen whose first entries unlock by the stored mission count "Tank1" (kept in
// 1..7): each unlocked entry's button becomes usable and its lock overlay goes. Character
// selection's hero cards are such a list: each mission won puts one more hero on offer.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace rt {

class PlayerUnlockSelection final : public Component {
public:
    int levelOpen = 0;                                  // unlocked entries
    std::vector<ObjectRef<GameObject>> levelsContent;   // entry buttons; first child: lock overlay
    std::vector<ObjectRef<GameObject>> playerunlock;
    int _currentID = 0;
    ObjectRef<GameObject> nextbtn;                      // shown while playerunlock[_currentID] is set

    void Start() override;
    void Update() override;

    static void describe(Describe<PlayerUnlockSelection>& d) {
        d.field<&PlayerUnlockSelection::levelOpen>("levelOpen");
        d.field<&PlayerUnlockSelection::levelsContent>("levelsContent");
        d.field<&PlayerUnlockSelection::playerunlock>("playerunlock");
        d.field<&PlayerUnlockSelection::_currentID>("_currentID");
        d.field<&PlayerUnlockSelection::nextbtn>("nextbtn");
    }
};

}  // namespace rt
