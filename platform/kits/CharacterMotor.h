// The capsule a walking character moves with: it slides along walls, climbs steps up to
// stepOffset, stands on slopes up to slopeLimit, falls under gravity and snaps to the ground
// when walking down. Movement is by physics queries (sphere casts along the capsule, a ray
// for step edges), never by the solver, so it is the same every run and costs nothing at rest
// beyond one ground probe. The capsule stands on the object's origin.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace rt {

class Collider;

class CharacterMotor final : public Component {
public:
    // Bits of what the last move touched.
    enum Touch : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius = 0.35f;      // m, > 0
    float height = 1.8f;       // m, feet to crown, >= 2 * radius
    float skinWidth = 0.02f;   // m kept between the capsule and what it rests against
    float stepOffset = 0.4f;   // m, the highest step walked up (and down without leaving the ground)
    float slopeLimit = 45.0f;  // degrees, the steepest surface stood on
    bool useGravity = true;
    float gravityScale = 1.0f;
    float maxFallSpeed = 40.0f;  // m/s
    int layerMask = -1;        // layers that block the capsule; the object's own layer never does

    // One frame: a horizontal velocity (m/s) for dt seconds, with the vertical speed (gravity,
    // jumps, lift) integrated and applied. Returns the Touch bits.
    int move(Vec3 horizontalVelocity, float dt);
    // A displacement in metres, slid along what it meets. Returns the Touch bits.
    int Move(Vec3 motion);
    // Leaves the ground upwards at `speed` m/s (a jump); ignored when speed <= 0.
    void launch(float speed);
    // Puts the capsule at p at once, airborne until the next move finds ground.
    void teleport(Vec3 p);

    bool isGrounded() const { return grounded_; }
    Vec3 groundNormal() const { return groundNormal_; }
    Vec3 velocity() const { return velocity_; }  // m/s over the last move
    float verticalSpeed = 0;                     // m/s, up positive
    int lastTouch() const { return touch_; }

    // The layers the capsule is stopped by: layerMask without the object's own layer.
    int blockingMask() const;

    void Awake() override;
    void Start() override;

    static void describe(Describe<CharacterMotor>& d) {
        d.field<&CharacterMotor::radius>("radius");
        d.field<&CharacterMotor::height>("height");
        d.field<&CharacterMotor::skinWidth>("skinWidth");
        d.field<&CharacterMotor::stepOffset>("stepOffset");
        d.field<&CharacterMotor::slopeLimit>("slopeLimit");
        d.field<&CharacterMotor::useGravity>("useGravity");
        d.field<&CharacterMotor::gravityScale>("gravityScale");
        d.field<&CharacterMotor::maxFallSpeed>("maxFallSpeed");
        d.field<&CharacterMotor::layerMask>("layerMask");
        d.field<&CharacterMotor::verticalSpeed>("verticalSpeed");
    }

private:
    struct Hit {
        float distance = 0;
        Vec3 normal, point;
    };
    // The capsule's sphere chain at foot position p: centres from the bottom cap to the top cap.
    int sphereCount() const;
    Vec3 sphereCentre(Vec3 p, int i, int n) const;
    // The nearest hit of the whole chain moving along dir for up to dist.
    bool sweep(Vec3 p, Vec3 dir, float dist, Hit& out) const;
    bool sweepOne(Vec3 centre, Vec3 dir, float dist, Hit& out) const;
    // Slides p by motion, at most a few bounces; walls and steep faces block like vertical walls
    // when flatSteep is set (so steep slopes are not walked up).
    Vec3 slide(Vec3 p, Vec3 motion, bool flatSteep);
    // Ground under p within probe metres: the distance to it and whether it may be stood on
    // (an edge counts only when the top beside it is no higher than maxTop).
    bool groundBelow(Vec3 p, float probe, float maxTop, Hit& out, bool& walkable) const;
    // One try at a move from p, stepping up by raise first; sets grounded_ and touch_.
    Vec3 attempt(Vec3 p, Vec3 horiz, float vert, float raise, bool wasGrounded);
    // Pushes p out of solid boxes, spheres and capsules something moved into it.
    Vec3 depenetrate(Vec3 p);
    bool walkable(Vec3 n) const;

    bool grounded_ = false;
    Vec3 groundNormal_{0, 1, 0};
    Vec3 velocity_;
    int touch_ = None;
    std::vector<Collider*> overlaps_;  // reused by depenetrate
};

}  // namespace rt
