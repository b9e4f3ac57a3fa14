// Flight: a toggle (the "Fly" button or a request in flybtn) switches gravity off and takes the
// character over from walking; the stick flies it along the camera's view. While goupcheck is
// set the character rises liftSpeed m/s, flying or not. The fly button's handlers drive a
// stamina meter on the character when there is one (FlightStamina).
#pragma once

#include "platform/kits/ControllerBehaviour.h"

namespace rt {

class FlightStamina;
class MoveBehaviour;

class FlyBehaviour final : public ControllerBehaviour {
public:
    bool flybtn = false;        // a flight toggle is requested; served (and cleared) next frame
    bool goupcheck = false;     // the character is being lifted
    float liftSpeed = 1.0f;     // m/s up while goupcheck
    float liftSeconds = 2.0f;   // s a fly button press lifts for
    float flySpeed = 6.0f;      // m/s at a full push of the stick
    float climbFollow = 0.0f;   // share of the camera's pitch the stick climbs or dives by (0: level flight)
    // The "Fly" input button (key, pad) acts as the on-screen fly button: its press runs
    // flybtndown and its release flybtnup. Off: a press only toggles flight.
    bool inputAsFlyButton = false;

    bool flying() const { return flying_; }
    // Starts or ends flight now.
    void toggleFlight();

    // Fly button pressed (also the forced end of flight): lift for liftSeconds, drain stamina,
    // footsteps off, and ask for a toggle.
    void flybtndown();
    // Fly button released: while stamina drains, it refills again and an unserved toggle is withdrawn.
    void flybtnup();
    void goingupstop() { goupcheck = false; }

    void watch(ThirdPersonController& c, float dt) override;
    void behaviourUpdate(ThirdPersonController& c, float dt) override;

    void Start() override;

    static void describe(Describe<FlyBehaviour>& d) {
        d.field<&FlyBehaviour::flybtn>("flybtn");
        d.field<&FlyBehaviour::goupcheck>("goupcheck");
        d.field<&FlyBehaviour::liftSpeed>("liftSpeed");
        d.field<&FlyBehaviour::liftSeconds>("liftSeconds");
        d.field<&FlyBehaviour::flySpeed>("flySpeed");
        d.field<&FlyBehaviour::climbFollow>("climbFollow");
        d.field<&FlyBehaviour::inputAsFlyButton>("inputAsFlyButton");
        d.handler<&FlyBehaviour::flybtndown>("flybtndown");
        d.handler<&FlyBehaviour::flybtnup>("flybtnup");
        d.handler<&FlyBehaviour::goingupstop>("goingupstop");
        d.handler<&FlyBehaviour::toggleFlight>("toggleFlight");
    }

private:
    FlightStamina* stamina() const;
    MoveBehaviour* walking() const;
    void applyGravity();

    bool flying_ = false;
    bool sceneGravity_ = true;  // the motor's own setting, given back when neither flying nor lifted
    bool gravityTaken_ = false;
};

}  // namespace rt
