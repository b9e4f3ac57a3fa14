// A place the rescue leads to: when the hero walks in, the rescue controller on the mission
// object takes its next destination step, and the place switches itself off (it counts once).
#pragma once

#include "platform/core/describe.h"

namespace rt {

class DestinationPicker final : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    static void describe(Describe<DestinationPicker>&) {}
};

}  // namespace rt
