// One way of moving a third-person character (walking, flying ...): a component beside the
// ThirdPersonController that the controller runs each frame while it is the active one.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class ThirdPersonController;

class ControllerBehaviour : public Component {
public:
    // Every frame, active or not, before the active behaviour moves (requests, toggles).
    virtual void watch(ThirdPersonController& c, float dt) {}
    // The frame's movement while this behaviour is the active one.
    virtual void behaviourUpdate(ThirdPersonController& c, float dt) = 0;
    // It became the active behaviour / another took over from it.
    virtual void onActivated(ThirdPersonController& c) {}
    virtual void onDeactivated(ThirdPersonController& c) {}
    // The behaviour that runs when no other has taken over (walking).
    virtual bool isDefault() const { return false; }

    ThirdPersonController* controller() const { return controller_.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    friend class ThirdPersonController;
    ObjectRef<ThirdPersonController> controller_;
};

}  // namespace rt
