// An area blast, placed in the scene or spawned with an effect: ExplosionDelay seconds after it
// starts it damages everything on DetectLayer within Radius, pushes their bodies away (harder
// near the centre), knocks loose parts off traffic cars, and removes itself.
#pragma once

#include <array>
#include <vector>

#include "platform/core/describe.h"

namespace rt {

class Collider;
class Rigidbody;

enum class forceDirections { Forward = 0, Up = 1, Forward_Up = 2 };
template <> struct EnumNames<forceDirections> {
    static constexpr std::array<const char*, 3> names{"Forward", "Up", "Forward_Up"};
};

class MyExplosion final : public Component {
public:
    static constexpr int kDamage = 25;             // dealt to every weapon-kit damage receiver in reach
    static constexpr float kTorque = 200;          // N·m of spin given to each body pushed
    static constexpr float kPartSeconds = 5.0f;    // a knocked-off car part lives this long

    Vec3 CenterOffset;                 // m from this object's position to the blast centre
    float ExplosionDelay = 0;          // s from start to the blast
    float Radius = 5;                  // m, > 0
    int DetectLayer = -1;              // layer mask of what the blast reaches
    float pushForce = 1000;            // N at the centre, falling to 0 at the rim
    forceDirections forceDirection = forceDirections::Forward_Up;

    void Exlode();

    void Awake() override { found_.reserve(64); }
    void Start() override;

    static void describe(Describe<MyExplosion>& d) {
        d.field<&MyExplosion::CenterOffset>("CenterOffset");
        d.field<&MyExplosion::ExplosionDelay>("ExplosionDelay");
        d.field<&MyExplosion::Radius>("Radius");
        d.field<&MyExplosion::DetectLayer>("DetectLayer");
        d.field<&MyExplosion::pushForce>("pushForce");
        d.field<&MyExplosion::forceDirection>("forceDirection");
        d.handler<&MyExplosion::Exlode>("Exlode");
    }

private:
    // Pushes rb by forceDirection with magnitude m and spins it; false when the direction is unknown.
    bool push(Rigidbody& rb, float m, Vec3 spinAxis);
    std::vector<Collider*> found_;
};

}  // namespace rt
