/*
 * Two independent entry points, each playing its clip through the main camera's audio source and
 * spawning an effect, unrotated, where the object stands. Sound, effect and throw are separate
 * steps, so a missing clip or template does not stop those after it.
 */
#include "combat/Explosion_G_Controllers.h"

#include "gameplay/GameDialogs_AR.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"

namespace rt {

void Explosion_G_Controllers::onExplosiongenome(GameObject* genome) {
    if (!genome) {
        Log::warning("Explosion_G_Controllers.onExplosiongenome: no object");
        return;
    }
    if (explosion)
        if (AudioSource* src = mainCameraAudio()) src->PlayOneShot(explosion, kVolume);
    if (!explosionparticles.empty() && explosionparticles[0])
        GameObject::Instantiate(*explosionparticles[0].get(), genome->transform().position(), Quat::identity());
    else
        Log::warning("Explosion_G_Controllers: no explosion effect (explosionparticles[0])");
}

void Explosion_G_Controllers::onExplosionCar(GameObject* player, GameObject* car) {
    if (!player || !car) {
        Log::warning("Explosion_G_Controllers.onExplosionCar: no player or no car");
        return;
    }
    if (explosioncar)
        if (AudioSource* src = mainCameraAudio()) src->PlayOneShot(explosioncar, kVolume);
    // A list holding only the object effect has no entry 1, hence the size test before the index.
    if (explosionparticles.size() > 1 && explosionparticles[1])
        GameObject::Instantiate(*explosionparticles[1].get(), car->transform().position(), Quat::identity());
    else
        Log::warning("Explosion_G_Controllers: no car explosion effect (explosionparticles[1])");
    // An impulse is divided by the mass: 20000 N·s gives a 1000 kg car 20 m/s along the kicker's
    // forward axis.
    if (Rigidbody* rb = car->GetComponent<Rigidbody>())
        rb->AddForce(player->transform().forward() * kCarImpulse, ForceMode::Impulse);
    else
        Log::warning("Explosion_G_Controllers: car '" + car->name + "' has no rigidbody");
}

}  // namespace rt
