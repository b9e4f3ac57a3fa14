// The mission object's explosion service: sounds and effects for exploding objects, and a
// kicked car thrown with its explosion.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"

namespace rt {

class Explosion_G_Controllers : public Component {
public:
    static constexpr float kCarImpulse = 20000;  // N·s along the kicker's forward axis
    static constexpr float kVolume = 0.4f;

    std::vector<ObjectRef<GameObject>> explosionparticles;  // effect templates: [0] objects, [1] cars
    AssetRef<AudioClip> explosion;     // exploding objects
    AssetRef<AudioClip> explosioncar;  // cars

    // Sound and effect at the car, and the car thrown along player's forward axis.
    void onExplosionCar(GameObject* player, GameObject* car);
    // Sound and effect at an exploding object.
    void onExplosiongenome(GameObject* genome);

    static void describe(Describe<Explosion_G_Controllers>& d) {
        d.field<&Explosion_G_Controllers::explosionparticles>("explosionparticles");
        d.field<&Explosion_G_Controllers::explosion>("explosion");
        d.field<&Explosion_G_Controllers::explosioncar>("explosioncar");
        d.handler<&Explosion_G_Controllers::onExplosiongenome>("onExplosiongenome");
    }
};

}  // namespace rt
