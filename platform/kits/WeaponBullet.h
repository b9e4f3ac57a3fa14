// A projectile of the weapon kit: flies straight along its forward axis from its launch, and
// ends on its first solid contact or when its lifetime runs out. Copies a launcher keeps in its
// pool are parked when they end (body still, colliders off, out of sight) and launched again,
// so a steady fight allocates nothing; other copies are destroyed.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace rt {

class Collider;
class WeaponLauncher;

class WeaponBullet final : public Component {
public:
    static constexpr float kParkDepth = -1000.0f;  // m: where parked copies wait, far below the world

    float Speed = 30.0f;       // m/s along the forward axis at launch
    float LifeTime = 2.0f;     // s of scaled time before the bullet ends untouched
    bool EndOnContact = true;  // a solid contact ends it (triggers never do)

    float age = 0;  // s since its launch

    bool flying() const { return flying_; }
    // Ends the flight now: parked for its launcher, or destroyed.
    void End();

    void Awake() override;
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
    void launch(Vec3 pos, Quat rot);  // from a launcher's pool
    void park();
    void setColliders(bool on);

    std::vector<Collider*> colliders_;  // this copy's own, found once
    bool pooled_ = false;  // a launcher reuses this copy
    bool flying_ = false;
    bool gravity_ = false;  // the body's own gravity setting while parked
};

}  // namespace rt
