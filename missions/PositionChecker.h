// A debugging aid: logs every frame whether this object faces its target and whether the
// target faces it back (in front means a positive dot product with the forward direction).
#pragma once

#include "platform/core/describe.h"

namespace rt {

class PositionChecker final : public Component {
public:
    ObjectRef<GameObject> target;

    void Update() override;

    static void describe(Describe<PositionChecker>& d) { d.field<&PositionChecker::target>("target"); }
};

// (position of b - position of a) . forward of a: positive when b is in front of a.
float facing(const Transform& a, const Transform& b);

}  // namespace rt
