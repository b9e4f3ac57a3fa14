// Calls the handlers bound to it in the scene when something happens to its object: the
// object is switched off (a defeated enemy's body is removed), a trigger volume is entered
// by an object with a given tag (the hero walks into a zone), or a delay has passed since
// it was switched on. It is how the scene reaches handlers no component calls, such as
// MissionController.Counter_enemy and MissionController.onfailcondition.
#pragma once

#include <array>
#include <string>

#include "platform/core/describe.h"

namespace rt {

class SceneEventRelay final : public Component {
public:
    enum class When : int {
        SwitchedOff = 0,     // this object itself is switched off (not a parent, not a scene unload)
        TriggerEntered = 1,  // a collider enters this object's trigger; its object or its body's has `tag` (empty: any)
        AfterDelay = 2,      // `delay` seconds of scaled time after the relay is switched on
    };

    When when = When::SwitchedOff;
    std::string tag;    // TriggerEntered: tag of the entering object or of its rigidbody's object; empty takes any
    float delay = 0;    // AfterDelay: seconds of scaled time, >= 0
    bool once = true;   // fires at most once in the relay's life
    Event onEvent;      // the bound handlers, run in order
    int fired = 0;      // times fired so far

    // Runs the bindings now (respecting `once`); also a handler, so other events can chain to it.
    void Fire();

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    static void describe(Describe<SceneEventRelay>& d) {
        d.field<&SceneEventRelay::when>("when");
        d.field<&SceneEventRelay::tag>("tag");
        d.field<&SceneEventRelay::delay>("delay");
        d.field<&SceneEventRelay::once>("once");
        d.field<&SceneEventRelay::onEvent>("onEvent");
        d.field<&SceneEventRelay::fired>("fired");
        d.handler<&SceneEventRelay::Fire>("Fire");
    }
};

template <> struct EnumNames<SceneEventRelay::When> {
    static constexpr std::array<const char*, 3> names{"SwitchedOff", "TriggerEntered", "AfterDelay"};
};

}  // namespace rt
