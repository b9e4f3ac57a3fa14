// The guide arrow: turns each frame to point at the object the mission wants the hero to reach.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class TargetPod final : public Component {
public:
    ObjectRef<GameObject> arrowTarget;

    void setarowtarget(GameObject* setarrow) { arrowTarget = setarrow; }

    void Update() override;

    static void describe(Describe<TargetPod>& d) {
        d.field<&TargetPod::arrowTarget>("arrowTarget");
        d.handler<&TargetPod::setarowtarget>("setarowtarget");
    }
};

}  // namespace rt
