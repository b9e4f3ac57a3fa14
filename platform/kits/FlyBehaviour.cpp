// Flight toggles, the lift of the fly button, gravity switched off while flying or lifted.
#include "platform/kits/FlyBehaviour.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/kits/CharacterMotor.h"
#include "platform/kits/FlightStamina.h"
#include "platform/kits/MoveBehaviour.h"
#include "platform/kits/ThirdPersonController.h"

namespace rt {

void FlyBehaviour::Start() {
    ControllerBehaviour::Start();
    // Takes gravity away at once if the flags already call for it, without waiting for the first
    // watch().
    applyGravity();
}

// FlightStamina is a plain interface, not a Component, so it is found by casting each component in
// turn; the first match wins, and null means the character has no meter.
FlightStamina* FlyBehaviour::stamina() const {
    for (auto& c : gameObject().components())
        if (auto* s = dynamic_cast<FlightStamina*>(c.get())) return s;
    return nullptr;
}

MoveBehaviour* FlyBehaviour::walking() const { return gameObject().GetComponent<MoveBehaviour>(); }

// Setting flybtn here makes watch() toggle flight in the same frame, while goupcheck starts the
// lift.
void FlyBehaviour::flybtndown() {
    goupcheck = true;
    Invoke("goingupstop", liftSeconds);
    if (FlightStamina* s = stamina()) s->set_stamina_order(false);
    if (MoveBehaviour* m = walking()) m->setsoundcheck(false);
    flybtn = true;
}

// Without a meter, or when get_staminarate() is already true, a release changes nothing.
void FlyBehaviour::flybtnup() {
    FlightStamina* s = stamina();
    if (s && !s->get_staminarate()) {
        s->set_stamina_order(true);
        flybtn = false;
    }
}

// Safe to repeat each frame: gravityTaken_ lets the motor's setting be saved only on the first
// suspended call. If useGravity was true, that call stores true and writes false; a second save
// would store the false and gravity would never come back.
void FlyBehaviour::applyGravity() {
    CharacterMotor* m = gameObject().GetComponent<CharacterMotor>();
    if (!m) return;
    const bool suspend = flying_ || goupcheck;
    if (suspend && !gravityTaken_) {
        sceneGravity_ = m->useGravity;
        gravityTaken_ = true;
        m->useGravity = false;
        m->verticalSpeed = 0;
    } else if (!suspend && gravityTaken_) {
        m->useGravity = sceneGravity_;
        gravityTaken_ = false;
    }
}

void FlyBehaviour::toggleFlight() {
    flying_ = !flying_;
    ThirdPersonController* c = controller() ? controller() : gameObject().GetComponent<ThirdPersonController>();
    if (c) {
        if (flying_) c->overrideWith(*this);
        else c->revokeOverride(*this);
        if (Animator* a = c->animator()) a->SetBool("flymode", flying_);
    }
    // Must follow the change of flying_. When a press ends flight, goupcheck still holds gravity
    // off until the lift is over.
    applyGravity();
    // applyGravity() clears the speed only when it takes gravity, so this also stops a climb or
    // dive carrying over into walking.
    if (CharacterMotor* m = gameObject().GetComponent<CharacterMotor>()) m->verticalSpeed = 0;
}

void FlyBehaviour::watch(ThirdPersonController& c, float dt) {
    const bool asButton = inputAsFlyButton;
    if (asButton && Input::GetButtonDownForPlay("Fly")) flybtndown();
    if (flybtn || (!asButton && Input::GetButtonDownForPlay("Fly"))) {
        flybtn = false;
        toggleFlight();
    }
    // After the toggle is served, so a tap shorter than a frame still flies.
    if (asButton && Input::GetButtonUp("Fly")) flybtnup();
    applyGravity();
    if (!goupcheck) return;
    const float up = liftSpeed * dt;
    if (CharacterMotor* m = c.motor()) {
        m->verticalSpeed = 0;
        // Move() sweeps the capsule, so a ceiling stops the lift.
        m->Move({0, up, 0});
    } else {
        transform().setPosition(transform().position() + Vec3{0, up, 0});
    }
}

void FlyBehaviour::behaviourUpdate(ThirdPersonController& c, float dt) {
    const Vec3 dir = c.moveDirection();
    const float mag = std::min(1.0f, dir.length());
    Vec3 v = dir * flySpeed;
    if (climbFollow != 0 && mag > 1e-3f)
        if (GameObject* cam = c.playerCamera.get()) {
            const Vec3 f = cam->transform().forward();
            const float flatLen = std::hypot(f.x, f.z);
            // Climb follows the camera's slope, scaled by the speed along its flat heading.
            // Looking 45 degrees down, 10 m/s forward gives -10 * climbFollow, backward gives +10
            // * climbFollow, and pure strafing gives 0. The flatLen test avoids dividing by zero
            // when looking straight up or down.
            if (flatLen > 1e-4f) v.y = f.y / flatLen * dot(v, Vec3{f.x, 0, f.z} / flatLen) * climbFollow;
        }
    if (mag > 1e-3f) c.turnTowards(dir, dt);
    if (CharacterMotor* m = c.motor()) {
        // With useGravity off, move() applies this speed as it stands, so it is rewritten every
        // frame; 0 means level flight.
        m->verticalSpeed = v.y;
        m->move({v.x, 0, v.z}, dt);
    } else {
        transform().setPosition(transform().position() + v * dt);
    }
    if (Animator* a = c.animator()) a->SetFloat("speed", mag);
}

}  // namespace rt
