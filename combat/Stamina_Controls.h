// The stamina bar that pays for flight: it drains while the fly button is held and refills
// otherwise; drained to 0.1 it ends the flight and shows the stamina message for 3 s. Steps are
// per frame of game time, so the bar stands still while the game is paused.
#pragma once

#include "platform/anim/animator.h"
#include "platform/core/describe.h"
#include "platform/kits/FlightStamina.h"
#include "platform/ui/Image.h"

namespace rt {

class FlyBehaviour;

class Stamina_Controls final : public Component, public FlightStamina {
public:
    static constexpr float kRefillPerFrame = 0.03f;
    static constexpr float kDrainPerFrame = 0.025f;  // from full, 37 frames to the end
    static constexpr float kEmptyAt = 0.1f;          // flight is forced to end at this fill or below
    static constexpr float kMessageSeconds = 3.0f;

    ObjectRef<Image> player_stamina;     // the bar: its fill amount, 0..1
    ObjectRef<GameObject> staminatext;   // the message shown when the bar runs out
    bool change_staminarate = true;      // true: the bar refills; false: it drains
    ObjectRef<Animator> anim;            // the hero's animator, taken at start

    void set_stamina_order(bool setstamina) override { change_staminarate = setstamina; }
    bool get_staminarate() const override { return change_staminarate; }
    void endstaminadecreasing_effects();  // the forced end of flight
    void off_staminatext();
    void falseflyanim();                  // for animation events: "flymode" off

    void Start() override;
    void Update() override;

    static void describe(Describe<Stamina_Controls>& d) {
        d.field<&Stamina_Controls::player_stamina>("player_stamina");
        d.field<&Stamina_Controls::staminatext>("staminatext");
        d.field<&Stamina_Controls::change_staminarate>("change_staminarate");
        d.field<&Stamina_Controls::anim>("anim");
        d.handler<&Stamina_Controls::set_stamina_order>("set_stamina_order");
        d.handler<&Stamina_Controls::endstaminadecreasing_effects>("endstaminadecreasing_effects");
        d.handler<&Stamina_Controls::off_staminatext>("off_staminatext");
        d.handler<&Stamina_Controls::falseflyanim>("falseflyanim");
    }

private:
    FlyBehaviour* flight() const;
};

}  // namespace rt
