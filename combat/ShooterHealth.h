// A shooter's hit points, kept on its floating health-bar image (fill 1 = full): each touch by
// an attack collider or bullet (tag "Hit") while the hero is within 15 m takes off 0.2; an empty
// bar kills the shooter, and in the large form a chasing shooter dies at the first such hit.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"

namespace rt {

class Image;

class ShooterHealth final : public Component {
public:
    static constexpr float kReach = 15.0f;       // m: hits land only while the hero is nearer than this
    static constexpr float kStep = 0.2f;         // of a full bar per hit
    static constexpr float kBarSeconds = 2.0f;   // the floating bar stays up this long after a hit

    ObjectRef<GameObject> HealthBar;  // carries the health image; its parent is the floating bar
    ObjectRef<GameObject> Target;     // the hero
    std::vector<AssetRef<AudioClip>> clips;  // hit sounds, one per hit at the main camera

    void EnemyHealth();  // one hit
    void offhealth();    // hit sound off, floating bar hidden

    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;

    static void describe(Describe<ShooterHealth>& d) {
        d.field<&ShooterHealth::HealthBar>("HealthBar");
        d.field<&ShooterHealth::Target>("Target");
        d.field<&ShooterHealth::clips>("clips");
        d.handler<&ShooterHealth::EnemyHealth>("EnemyHealth");
        d.handler<&ShooterHealth::offhealth>("offhealth");
    }

private:
    Image* image() const;
};

}  // namespace rt
