// A loose prop (a bin, a crate, a tree): it stands kinematic until a blow of the hero's fists
// or feet, or a hammer jump, sends it flying and spinning; trees take gentler blows.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class ProbAI final : public Component {
public:
    static constexpr float kSoundDelay = 0.1f;  // s from the blow to its sound

    float force = 500;  // N of the next blow; 50 for a tree, 500 otherwise at start

    // The push of a blow by an object named `name`: the hand and foot land lighter than the rest.
    static float forceFor(bool tree, std::string_view name);
    void play_Hit_Sound();

    void Start() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;

    static void describe(Describe<ProbAI>& d) {
        d.field<&ProbAI::force>("force");
        d.handler<&ProbAI::play_Hit_Sound>("play_Hit_Sound");
    }

private:
    void struck(GameObject& by);
};

}  // namespace rt
