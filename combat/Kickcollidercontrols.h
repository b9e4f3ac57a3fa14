// The hero's kick trigger: a kick that lands on a traffic car blows it up and throws it,
// and the car is switched off 2 s later.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace rt {

class Kickcollidercontrols final : public Component {
public:
    static constexpr float kCarGoneSeconds = 2.0f;

    ObjectRef<GameObject> tempcar;  // the car most recently kicked

    // Switches off the oldest kicked car still standing: one call per kick, in kick order.
    void off_thisgameobject();

    void Awake() override { pending_.reserve(4); }
    void OnTriggerEnter(Collider& other) override;

    static void describe(Describe<Kickcollidercontrols>& d) {
        d.field<&Kickcollidercontrols::tempcar>("tempcar");
        d.handler<&Kickcollidercontrols::off_thisgameobject>("off_thisgameobject");
    }

private:
    std::vector<ObjectRef<GameObject>> pending_;  // kicked cars waiting to be switched off, oldest first
};

}  // namespace rt
