// A fire zone: while the hero stands inside one, Firecheck is true and the spray button works.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class Firechecker final : public Component {
public:
    // True while the hero is inside a fire zone. Shared by all zones; a zone that goes away
    // (switched off, destroyed, its scene unloaded) with the hero inside clears it.
    static inline bool Firecheck = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

    static void describe(Describe<Firechecker>& d) { d.staticField<&Firechecker::Firecheck>("Firecheck"); }

private:
    int heroParts_ = 0;  // the hero's colliders inside this zone (its head and body boxes)
};

}  // namespace rt
