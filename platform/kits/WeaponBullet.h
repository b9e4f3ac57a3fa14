// A projectile of the weapon kit: flies straight along its forward axis from the moment it is
// switched on, and ends on its first solid contact or when its lifetime runs out. Copies that a
// launcher keeps in its pool go back to it (switched off); other copies are destroyed.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class WeaponLauncher;

class WeaponBullet final : public Component {
public:
    float Speed = 30.0f;     // m/s along the forward axis at launch
    float LifeTime = 2.0f;   // s of scaled time before the bullet ends untouched
    bool EndOnContact = true;  // a solid contact ends it (triggers never do)

    float age = 0;  // s since it was switched on

    // Ends the flight now: back to the pool, or destroyed.
    void End();

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

    static void describe(Describe<WeaponBullet>& d) {
        d.field<&WeaponBullet::Speed>("Speed");
        d.field<&WeaponBullet::LifeTime>("LifeTime");
        d.field<&WeaponBullet::EndOnContact>("EndOnContact");
        d.field<&WeaponBullet::age>("age");
        d.handler<&WeaponBullet::End>("End");
    }

private:
    friend class WeaponLauncher;
    bool pooled_ = false;  // a launcher reuses this copy
};

}  // namespace rt
