/*
 * Fires bullets from each outlet, limited by ammunition, reload time and a minimum gap between
 * shots. Start fills one pool per template; Shoot then cycles through the templates and spawn
 * takes a free copy, or makes one and adds it to the pool. Update ends reloads and the muzzle
 * flash by comparing Time::time() with stored end times, and Shoot checks the reload time itself,
 * so it doesn't depend on running after Update.
 */
#include "platform/kits/WeaponLauncher.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/kits/WeaponBullet.h"
#include "platform/physics/physics.h"

namespace rt {

void WeaponLauncher::Start() {
    if (BulletsPerShot < 1) BulletsPerShot = 1;
    if (AmmoMax < 1) AmmoMax = 1;
    if (Ammo > AmmoMax) Ammo = AmmoMax;
    pools_.assign(Missile.size(), {});
    applyIgnoreLayers();
    if (Missile.empty()) Log::warning("WeaponLauncher on '" + gameObject().path() + "': no bullet template (Missile)");
    // Copies made now are reused, so firing in play allocates nothing once the pools are warm.
    const size_t outlets = MissileOuter.empty() ? 1 : MissileOuter.size();
    // Enough copies for PoolSize full shots of each template: PoolSize 4, two outlets and 3
    // bullets per shot make 24, with room reserved for 48.
    const size_t want = PoolSize > 0 ? size_t(PoolSize) * outlets * size_t(BulletsPerShot) : 0;
    for (size_t t = 0; t < Missile.size(); ++t) {
        const GameObject* tmpl = Missile[t].get();
        if (!tmpl || want == 0) continue;
        pools_[t].copies.reserve(want * 2);
        for (size_t i = 0; i < want; ++i) {
            GameObject* c = GameObject::Instantiate(*tmpl, transform().position(), transform().rotation());
            c->SetActive(true);
            // The two kinds of copy wait differently, and spawn relies on it: a bullet stays
            // active but parked, anything else is switched off.
            if (WeaponBullet* b = c->GetComponent<WeaponBullet>()) {
                b->pooled_ = true;
                b->park();
            } else {
                c->SetActive(false);
            }
            pools_[t].copies.push_back(c);
        }
    }
    if (GameObject* m = MuzzleFlash.get()) m->SetActive(false);
}

void WeaponLauncher::applyIgnoreLayers() {
    if (IgnoreLayers == appliedIgnore_) return;
    for (auto& m : Missile) {
        const GameObject* tmpl = m.get();
        if (!tmpl) continue;
        if (tmpl->layer == 0) {
            Log::warning("WeaponLauncher on '" + gameObject().path() + "': bullet '" + tmpl->name +
                         "' is on the Default layer; IgnoreLayers would unhook everything there, so it is not applied");
            continue;
        }
        for (int l = 0; l < Physics::kLayerCount; ++l) {
            // Only layers whose bit changed are touched: going from mask 6 to mask 3 ignores layer
            // 0, restores layer 2 and leaves layer 1 alone.
            const bool was = appliedIgnore_ & (1 << l), now = IgnoreLayers & (1 << l);
            if (was != now) Physics::IgnoreLayerCollision(tmpl->layer, l, now);
        }
    }
    // Recorded even when a template was skipped, so the warning isn't repeated at each shot.
    appliedIgnore_ = IgnoreLayers;
}

void WeaponLauncher::Update() {
    const double now = Time::time();
    if (muzzleOn_ && now >= muzzleOffAt_) {
        muzzleOn_ = false;
        if (GameObject* m = MuzzleFlash.get()) m->SetActive(false);
    }
    if (Reloading && now >= reloadDoneAt_) {
        Reloading = false;
        Ammo = AmmoMax;
        playSound(SoundReloaded);
    }
}

void WeaponLauncher::OnDisable() {
    // The flash is switched off here because Update, which normally does it, doesn't run while the
    // launcher is disabled.
    if (muzzleOn_) {
        muzzleOn_ = false;
        if (GameObject* m = MuzzleFlash.get()) m->SetActive(false);
    }
}

void WeaponLauncher::Reload() {
    if (Reloading || InfinityAmmo || Ammo >= AmmoMax) return;
    Reloading = true;
    reloadDoneAt_ = Time::time() + ReloadTime;
    playSound(SoundReloading);
}

bool WeaponLauncher::Shoot() {
    const double now = Time::time();
    if (Reloading) {
        if (now < reloadDoneAt_) return false;
        // Clearing this also keeps Update from refilling Ammo again after this shot has used a
        // round.
        Reloading = false;  // the reload ended this frame before Update saw it
        Ammo = AmmoMax;
    }
    if (now < nextShotAt_ || Missile.empty()) return false;
    applyIgnoreLayers();  // a setting changed in play takes effect with the next shot
    if (!InfinityAmmo && Ammo <= 0) {
        Reload();
        return false;
    }
    // The index moves on before the empty check, so an empty slot costs one call and the next call
    // tries the following template. That failed call uses no ammunition and starts no FireRate
    // wait.
    const size_t t = nextTemplate_ % Missile.size();
    nextTemplate_ = t + 1;
    const GameObject* tmpl = Missile[t].get();
    if (!tmpl) {
        Log::warning("WeaponLauncher on '" + gameObject().path() + "': bullet template " + std::to_string(t) + " is empty");
        return false;
    }
    nextShotAt_ = now + FireRate;
    const size_t outlets = MissileOuter.empty() ? 1 : MissileOuter.size();
    for (size_t o = 0; o < outlets; ++o) {
        const GameObject* out = MissileOuter.empty() ? &gameObject() : MissileOuter[o].get();
        if (!out) continue;
        const Vec3 pos = out->transform().position();
        const Quat rot = out->transform().rotation();
        for (int i = 0; i < BulletsPerShot; ++i) {
            Quat r = rot;
            // Each bullet draws its own pitch and yaw offsets, applied in the outlet's frame;
            // Spread 2 means up to 2 degrees either way on both axes.
            if (Spread > 0) r = rot * Quat::euler(Random::range(-Spread, Spread), Random::range(-Spread, Spread), 0);
            spawn(*tmpl, t, pos, r);
        }
    }
    ++shots;
    // A call costs one round however many bullets leave: two outlets with 3 bullets each spawn six
    // for one Ammo. Using the last round starts the reload at once.
    if (!InfinityAmmo && --Ammo <= 0) Reload();
    if (GameObject* m = MuzzleFlash.get()) {
        m->SetActive(true);
        muzzleOn_ = true;
        muzzleOffAt_ = now + MuzzleSeconds;
    }
    if (!SoundGun.empty()) playSound(SoundGun[size_t(Random::range(0, int(SoundGun.size())))]);
    return true;
}

GameObject* WeaponLauncher::spawn(const GameObject& tmpl, size_t t, Vec3 pos, Quat rot) {
    // pools_ is sized in Start, so a template added to Missile later has no pool and gets copies
    // that aren't kept.
    if (PoolSize > 0 && t < pools_.size()) {
        for (auto& ref : pools_[t].copies) {
            GameObject* c = ref.get();
            if (!c) continue;
            // A parked bullet keeps its body in the world: launching it again allocates nothing.
            if (WeaponBullet* b = c->GetComponent<WeaponBullet>()) {
                // Being active doesn't mean being busy for a bullet, since parked ones are active
                // too; flying() tells them apart.
                if (b->flying() || !c->activeSelf()) continue;
                b->launch(pos, rot);
                return c;
            }
            if (!c->activeSelf()) {
                c->transform().setPosition(pos);
                c->transform().setRotation(rot);
                c->SetActive(true);
                return c;
            }
        }
    }
    // Pool empty (or none): a fresh copy; a pooled launcher keeps it for later shots.
    GameObject* c = GameObject::Instantiate(tmpl, pos, rot);
    c->SetActive(true);  // a template kept switched off in the scene gives switched-off copies
    if (PoolSize > 0 && t < pools_.size()) {
        // Marked only after the copy is switched on, because OnEnable starts no flight for a copy
        // already marked pooled_.
        if (WeaponBullet* b = c->GetComponent<WeaponBullet>()) b->pooled_ = true;  // flying now; parked when it ends
        pools_[t].copies.push_back(c);
    }
    return c;
}

void WeaponLauncher::playSound(const AssetRef<AudioClip>& clip) {
    if (!clip) return;
    if (AudioSource* src = gameObject().GetComponent<AudioSource>()) src->PlayOneShot(clip, Volume);
    else AudioSource::PlayClipAtPoint(clip, transform().position(), Volume);
}

}  // namespace rt
