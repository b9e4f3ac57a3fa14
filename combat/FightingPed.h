// The brawler enemy. For now only the flag its HealthManager's death sets; the chase and
// the punches join this class with the brawler's own behaviour.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class FightingPed : public Component {
public:
    bool dead = false;  // set by the death: the brawler stops chasing and punching

    static void describe(Describe<FightingPed>& d) { d.field<&FightingPed::dead>("dead"); }
};

}  // namespace rt
