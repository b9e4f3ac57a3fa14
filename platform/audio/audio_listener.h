// The ears of the scene, normally on the main camera: positioned sounds are
// attenuated by their distance to it and panned by its right-hand direction.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class AudioListener final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;
    static void describe(Describe<AudioListener>&) {}
};

}  // namespace rt
