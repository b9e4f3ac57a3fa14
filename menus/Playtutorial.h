// The tutorial's pick-up: 4 s after it starts one character plays its pick-up animation, and at
// 6.6 s it is attached to the other (both in game time).
#pragma once

#include "platform/core/describe.h"

namespace rt {

class Playtutorial final : public Component {
public:
    static constexpr float kAnimAt = 4.0f;    // s after start
    static constexpr float kAttachAt = 6.6f;  // s after start

    ObjectRef<GameObject> player;   // what the character is attached to
    ObjectRef<GameObject> player1;  // the animated character

    void Start() override;
    void readytopick();
    void makechild();

    static void describe(Describe<Playtutorial>& d) {
        d.field<&Playtutorial::player>("player");
        d.field<&Playtutorial::player1>("player1");
        d.handler<&Playtutorial::readytopick>("readytopick");
        d.handler<&Playtutorial::makechild>("makechild");
    }
};

}  // namespace rt
