// The third-person character controller: each frame it reads the movement axes (keyboard,
// gamepad stick, on-screen joystick), turns them into a direction relative to the camera's
// yaw, and lets the active behaviour move the character (walking by default; flight when it
// takes over). Games derive from it to add their own per-frame step and handlers.
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/describe.h"
#include "platform/kits/CharacterMotor.h"
#include "platform/kits/ControllerBehaviour.h"

namespace rt {

class ThirdPersonController : public Component {
public:
    ObjectRef<Animator> anim;            // the character's animator; this object's when empty
    ObjectRef<GameObject> playerCamera;  // movement is relative to its yaw; world axes when empty
    float turnSpeed = 720.0f;            // degrees/s the body turns towards where it moves
    bool inputEnabled = true;            // false: the movement axes read 0 (cut-scenes)

    // The movement axes this frame, -1..1 (right and forward positive).
    float h() const { return h_; }
    float v() const { return v_; }
    // Where the axes point in the world: horizontal, length 0..1.
    Vec3 moveDirection() const { return moveDir_; }
    // The same for any pair of axes, relative to the camera's yaw now.
    Vec3 cameraRelative(float h, float v) const;

    CharacterMotor* motor() const { return motor_.get(); }
    Animator* animator() const { return anim.get(); }
    ControllerBehaviour* activeBehaviour() const { return active_.get(); }
    template <class T> T* behaviour() const {
        for (auto& b : behaviours_)
            if (T* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // A behaviour takes over from the default one until it gives control back.
    void overrideWith(ControllerBehaviour& b);
    void revokeOverride(ControllerBehaviour& b);
    bool isOverridden() const { return override_.get() != nullptr; }

    // Turns the body about the world up axis towards dir, at most turnSpeed * dt degrees.
    void turnTowards(Vec3 dir, float dt);
    // A behaviour joins the controller (they also find each other when both start).
    void adopt(ControllerBehaviour& b);

    void Start() override;
    void Update() override;

    // For a derived game controller's describe: the kit's fields under their own names.
    template <class T> static void describeCommon(Describe<T>& d) {
        d.template field<&ThirdPersonController::anim>("anim");
        d.template field<&ThirdPersonController::playerCamera>("playerCamera");
        d.template field<&ThirdPersonController::turnSpeed>("turnSpeed");
        d.template field<&ThirdPersonController::inputEnabled>("inputEnabled");
    }
    static void describe(Describe<ThirdPersonController>& d) { describeCommon(d); }

protected:
    // The derived controller's own step, after the behaviours moved the character, every frame
    // (also while the game is paused).
    virtual void afterBehaviours(float dt) {}

private:
    void findParts();
    ControllerBehaviour* choose() const;

    std::vector<ObjectRef<ControllerBehaviour>> behaviours_;
    ObjectRef<ControllerBehaviour> override_, active_;
    ObjectRef<CharacterMotor> motor_;
    float h_ = 0, v_ = 0;
    Vec3 moveDir_;
};

}  // namespace rt
