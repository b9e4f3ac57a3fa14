// An object that blows up when the hero runs into it (a gas bottle, a fuel drum): the mission
// object's explosion service plays the blast at it, and it is switched off half a second later.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class GenomeCollisionDetector final : public Component {
public:
    static constexpr float kGoneSeconds = 0.5f;

    void off_thisgameobject();

    void OnCollisionEnter(const Collision& c) override;

    static void describe(Describe<GenomeCollisionDetector>& d) {
        d.handler<&GenomeCollisionDetector::off_thisgameobject>("off_thisgameobject");
    }
};

}  // namespace rt
