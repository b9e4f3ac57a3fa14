// The weapon kit's projectile launcher: Shoot fires one shot when the fire-rate interval has
// passed and the magazine allows it: BulletsPerShot copies of a bullet template from each outlet,
// each turned by up to Spread degrees, with a muzzle flash and a gun sound. An empty magazine
// reloads for ReloadTime seconds. What a bullet does to what it hits is carried by the template
// itself (its own components are copied with it), so the kit knows nothing of the game's damage.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"

namespace rt {

class WeaponBullet;

class WeaponLauncher final : public Component {
public:
    std::vector<ObjectRef<GameObject>> Missile;        // bullet templates (prefabs or switched-off objects); shots take them in turn
    std::vector<ObjectRef<GameObject>> MissileOuter;   // outlets (muzzles); empty: this object
    float FireRate = 0.2f;        // s between shots, >= 0
    float Spread = 2.0f;          // degrees: each bullet turns by up to this much off the outlet's axis
    int BulletsPerShot = 1;       // copies per outlet per shot, >= 1
    bool InfinityAmmo = false;
    int AmmoMax = 30;             // rounds in a full magazine; one round per shot
    int Ammo = 30;                // rounds left
    float ReloadTime = 2.0f;      // s from the last round to a full magazine
    int PoolSize = 8;             // copies made ahead per template and reused; 0: a fresh copy each time
    ObjectRef<GameObject> MuzzleFlash;  // switched on for MuzzleSeconds with each shot
    float MuzzleSeconds = 0.06f;
    std::vector<AssetRef<AudioClip>> SoundGun;  // one of them per shot, chosen uniformly
    AssetRef<AudioClip> SoundReloading;
    AssetRef<AudioClip> SoundReloaded;
    float Volume = 0.8f;
    // Layers the copies fly through (the shooter's own side): their template's layer stops
    // colliding with these, for every body in the world. Needs a layer of the bullets' own.
    int IgnoreLayers = 0;

    bool Reloading = false;
    int shots = 0;  // shots fired since the start

    // One shot if the interval has passed and a round is left; true when it fired.
    bool Shoot();
    // Starts a reload now (ignored while one runs or with a full magazine).
    void Reload();
    void ShootHandler() { Shoot(); }

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void describe(Describe<WeaponLauncher>& d) {
        d.field<&WeaponLauncher::Missile>("Missile");
        d.field<&WeaponLauncher::MissileOuter>("MissileOuter");
        d.field<&WeaponLauncher::FireRate>("FireRate");
        d.field<&WeaponLauncher::Spread>("Spread");
        d.field<&WeaponLauncher::BulletsPerShot>("BulletsPerShot");
        d.field<&WeaponLauncher::InfinityAmmo>("InfinityAmmo");
        d.field<&WeaponLauncher::AmmoMax>("AmmoMax");
        d.field<&WeaponLauncher::Ammo>("Ammo");
        d.field<&WeaponLauncher::ReloadTime>("ReloadTime");
        d.field<&WeaponLauncher::PoolSize>("PoolSize");
        d.field<&WeaponLauncher::MuzzleFlash>("MuzzleFlash");
        d.field<&WeaponLauncher::MuzzleSeconds>("MuzzleSeconds");
        d.field<&WeaponLauncher::SoundGun>("SoundGun");
        d.field<&WeaponLauncher::SoundReloading>("SoundReloading");
        d.field<&WeaponLauncher::SoundReloaded>("SoundReloaded");
        d.field<&WeaponLauncher::Volume>("Volume");
        d.field<&WeaponLauncher::IgnoreLayers>("IgnoreLayers");
        d.field<&WeaponLauncher::Reloading>("Reloading");
        d.field<&WeaponLauncher::shots>("shots");
        d.handler<&WeaponLauncher::ShootHandler>("Shoot");
        d.handler<&WeaponLauncher::Reload>("Reload");
    }

private:
    GameObject* spawn(const GameObject& tmpl, size_t templateIndex, Vec3 pos, Quat rot);
    void playSound(const AssetRef<AudioClip>& clip);
    void applyIgnoreLayers();

    struct Pool {
        std::vector<ObjectRef<GameObject>> copies;
    };
    std::vector<Pool> pools_;      // one per template
    size_t nextTemplate_ = 0;
    double nextShotAt_ = -1e30;    // scaled time
    double reloadDoneAt_ = 0;
    double muzzleOffAt_ = 0;
    bool muzzleOn_ = false;
    int appliedIgnore_ = 0;  // the IgnoreLayers now in the physics settings
};

}  // namespace rt
