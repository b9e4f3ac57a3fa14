// Joins animation to the frame: in lateUpdate (after every LateUpdate) each enabled animator
// advances on the frame's scaled time, then every rig takes its animator's pose, so the
// renderer draws this frame's pose.
#pragma once

#include "platform/core/engine.h"

namespace rt {

class AnimationSystem final : public System {
public:
    void lateUpdate(float dt) override;
    static AnimationSystem& instance();
};

}  // namespace rt
