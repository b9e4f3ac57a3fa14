// Places a copy of an environment template (a block of yard dressing) at its own pose when it
// is created.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class Start1 final : public Component {
public:
    ObjectRef<GameObject> Envirement;  // the template

    void Awake() override;

    static void describe(Describe<Start1>& d) { d.field<&Start1::Envirement>("Envirement"); }
};

}  // namespace rt
