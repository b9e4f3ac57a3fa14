// The hero's transformation into the large form. For now only the class-wide flag that
// hits read: in the large form every accepted hit on an enemy kills it.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class HulkTransformManager_AR : public Component {
public:
    static inline bool isHulk = false;  // the large form is active; survives scene loads
};

}  // namespace rt
