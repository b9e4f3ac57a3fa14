// Collide-and-slide for an upright capsule: step up, slide sideways, step down (or fall).
#include "platform/kits/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"

namespace rt {
namespace {

constexpr float kMinMove = 1e-5f;  // m; shorter moves are not swept
// Passed to each physics query here, so triggers do not block the capsule, carry it or push it.
constexpr QueryTriggerInteraction kSolid = QueryTriggerInteraction::Ignore;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Projects p onto the segment and clamps to its ends. A segment of almost no length returns a,
// which avoids dividing by zero for a capsule that is really a sphere.
Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float l2 = ab.lengthSq();
    if (l2 < 1e-12f) return a;
    return a + ab * clamp01(dot(p - a, ab) / l2);
}

// True for root itself as well as for its descendants.
bool isUnder(const GameObject& o, const GameObject& root) {
    for (const GameObject* g = &o; g; g = g->transform().parent())
        if (g == &root) return true;
    return false;
}

// How far, and which way, a sphere at s of radius r must move to leave the collider; false
// when it does not overlap. Meshes are left to the sweeps.
bool pushOut(const Collider& c, Vec3 s, float r, Vec3& push) {
    const Transform& t = c.gameObject().transform();
    const Quat rot = t.rotation();
    const Vec3 scale = t.lossyScale();
    switch (c.kind()) {
        case Collider::Kind::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            const Vec3 centre = t.position() + rot * (b.center * scale);
            // Scale is already applied to the half extents, so local below is only unrotated and
            // its distances are world lengths. absv keeps the extents positive under a mirrored
            // scale.
            const Vec3 half = absv(b.size * scale) * 0.5f;
            const Vec3 local = rot.inverse() * (s - centre);
            // The point of the box nearest to the sphere's centre; it equals local when the centre
            // is inside.
            const Vec3 q{clamp(local.x, -half.x, half.x), clamp(local.y, -half.y, half.y), clamp(local.z, -half.z, half.z)};
            const Vec3 d = local - q;
            const float dist = d.length();
            if (dist > 1e-6f) {
                if (dist >= r) return false;
                // With r = 0.5 and the surface 0.3 away, the push is 0.2 along the line from the
                // box to the centre.
                push = rot * (d / dist * (r - dist));
                return true;
            }
            // The centre is inside: out through the nearest face.
            const float gaps[3] = {half.x - std::fabs(local.x), half.y - std::fabs(local.y), half.z - std::fabs(local.z)};
            int a = 0;
            for (int i = 1; i < 3; ++i)
                if (gaps[i] < gaps[a]) a = i;
            Vec3 n;
            // The side of the box the centre is on picks the sign; exactly in the middle counts as
            // positive.
            const float comp = a == 0 ? local.x : a == 1 ? local.y : local.z;
            (a == 0 ? n.x : a == 1 ? n.y : n.z) = comp < 0 ? -1.0f : 1.0f;
            // The centre must first reach the face and then clear it by a full radius: a gap of
            // 0.1 and r = 0.3 give 0.4.
            push = rot * (n * (gaps[a] + r));
            return true;
        }
        case Collider::Kind::Sphere: {
            const auto& sc = static_cast<const SphereCollider&>(c);
            const Vec3 centre = t.position() + rot * (sc.center * scale);
            const Vec3 as = absv(scale);
            // The largest scale axis sets the radius, so the shape remains a sphere under uneven
            // scaling.
            const float rad = std::fabs(sc.radius) * std::max(as.x, std::max(as.y, as.z));
            const Vec3 v = s - centre;
            const float dist = v.length();
            if (dist >= r + rad) return false;
            // Coinciding centres give no direction, so the sphere is pushed up.
            push = (dist > 1e-6f ? v / dist : Vec3::up()) * (r + rad - dist);
            return true;
        }
        case Collider::Kind::Capsule: {
            const auto& cc = static_cast<const CapsuleCollider&>(c);
            float cr = 0, halfSeg = 0;
            cc.scaledDims(scale, cr, halfSeg);
            const Vec3 axisLocal = cc.direction == 0 ? Vec3::right() : cc.direction == 2 ? Vec3::forward() : Vec3::up();
            const Vec3 axis = rot * axisLocal;
            const Vec3 centre = t.position() + rot * (cc.center * scale);
            const Vec3 q = closestOnSegment(centre - axis * halfSeg, centre + axis * halfSeg, s);
            const Vec3 v = s - q;
            const float dist = v.length();
            if (dist >= r + cr) return false;
            // A centre lying on the capsule's axis has no direction away from it, so the
            // horizontal way from the capsule's middle is tried.
            Vec3 dir = dist > 1e-6f ? v / dist : flat(s - centre).normalized();
            // A unit vector has squared length 1, so anything below 0.5 means no usable direction
            // was found, and a fixed one is taken.
            if (dir.lengthSq() < 0.5f) dir = Vec3::right();
            push = dir * (r + cr - dist);
            return true;
        }
        case Collider::Kind::Mesh: return false;
    }
    return false;
}

}  // namespace

void CharacterMotor::Awake() { overlaps_.reserve(16); }

void CharacterMotor::Start() {
    // The sweeps cannot tell the character's own solid parts from a wall: they must sit on its layer.
    const int mask = blockingMask();
    // Trigger colliders are exempt because the sweeps ignore them. One warning is enough, so the
    // loop ends at the first offender.
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
        if (!c->isTrigger && ((mask >> c->gameObject().layer) & 1)) {
            Log::warning("CharacterMotor on '" + gameObject().name + "': the solid collider on '" + c->gameObject().path() +
                         "' is on a layer the capsule collides with; put it on the character's layer");
            break;
        }
}

// Clears the character's own layer from the mask: layer 3 removes bit 8. Other objects on that
// layer therefore do not block it either.
int CharacterMotor::blockingMask() const { return layerMask & ~(1 << gameObject().layer); }

// For a unit normal, n.y is the cosine of the slope angle, so a 45 degree limit needs about 0.707.
// The small allowance lets a face exactly at the limit pass despite rounding.
bool CharacterMotor::walkable(Vec3 n) const { return n.y >= std::cos(slopeLimit * kDeg2Rad) - 1e-4f; }

int CharacterMotor::sphereCount() const {
    // The distance between the lowest and highest sphere centres. Height 2 and radius 0.5 give a
    // span of 1 and three spheres 0.5 apart. The radius must be above 0, as it divides the span.
    const float span = height - 2 * radius;
    if (span <= 1e-4f) return 1;
    // Spheres no further apart than one radius leave no gap a wall edge could slip through.
    return std::max(2, int(std::ceil(span / radius)) + 1);
}

Vec3 CharacterMotor::sphereCentre(Vec3 p, int i, int n) const {
    const float span = std::max(0.0f, height - 2 * radius);
    const float y = radius + (n > 1 ? span * float(i) / float(n - 1) : 0.0f);
    return {p.x, p.y + y, p.z};
}

bool CharacterMotor::sweepOne(Vec3 centre, Vec3 dir, float dist, Hit& out) const {
    RaycastHit h;
    if (!Physics::SphereCast(centre, radius, dir, h, dist, blockingMask(), kSolid)) return false;
    out.distance = h.distance;
    out.normal = h.normal;
    out.point = h.point;
    return true;
}

// Stands in for a capsule cast: each sphere is swept along the same path and the nearest hit
// counts. out is left alone when nothing is hit.
bool CharacterMotor::sweep(Vec3 p, Vec3 dir, float dist, Hit& out) const {
    const int n = sphereCount();
    bool any = false;
    for (int i = 0; i < n; ++i) {
        Hit h;
        if (sweepOne(sphereCentre(p, i, n), dir, dist, h) && (!any || h.distance < out.distance)) {
            out = h;
            any = true;
        }
    }
    return any;
}

// Moves up to the first obstacle, turns the remainder along its surface and repeats, at most four
// times; what is left then is dropped. Returns the new position without touching the transform,
// and adds the contacts to touch_.
Vec3 CharacterMotor::slide(Vec3 p, Vec3 motion, bool flatSteep) {
    const Vec3 first = motion;
    for (int bounce = 0; bounce < 4; ++bounce) {
        const float len = motion.length();
        if (len < kMinMove) break;
        const Vec3 dir = motion / len;
        Hit h;
        if (!sweep(p, dir, len + skinWidth, h)) {
            p += motion;
            break;
        }
        // Stops skinWidth short of the surface. With len 0.5, skin 0.02 and a hit at 0.3, travel
        // is 0.28 and 0.22 remains. A hit closer than the skin gives 0, not a step back.
        const float travel = std::min(len, std::max(0.0f, h.distance - skinWidth));
        p += dir * travel;
        Vec3 rest = dir * (len - travel);
        Vec3 n = h.normal;
        touch_ |= n.y < -0.3f ? Above : walkable(n) ? Below : Sides;
        if (flatSteep && !walkable(n)) {
            // Walls and steep faces stop sideways movement without lifting the capsule up them.
            Vec3 f = flat(n);
            if (f.lengthSq() > 1e-8f) n = f.normalized();
        }
        // Removes the part heading into the surface: (0.2, 0, 0.1) against normal (-1, 0, 0)
        // leaves (0, 0, 0.1).
        rest -= n * dot(rest, n);
        // Into a corner: stop rather than bounce back against the way we were going.
        if (dot(rest, first) <= 1e-6f) break;
        motion = rest;
    }
    return p;
}

// Returns whether the lowest sphere hits anything within probe; canStand tells whether it can
// carry the character and is not set on a miss. maxTop is the greatest height at which a step's
// top still counts.
bool CharacterMotor::groundBelow(Vec3 p, float probe, float maxTop, Hit& out, bool& canStand) const {
    const Vec3 c = sphereCentre(p, 0, sphereCount());
    if (!sweepOne(c, {0, -1, 0}, probe, out)) return false;
    canStand = walkable(out.normal);
    if (!canStand) {
        // The cap resting on a step's edge reads as steep; the top beside the edge decides,
        // if it is no higher than a step.
        Vec3 away = flat(out.point - c);
        if (away.lengthSq() > 1e-8f) away = away.normalized();
        RaycastHit r;
        // Starts 3 cm beyond the edge and 5 cm above the contact; the 0.15 ray therefore reaches
        // 10 cm below it.
        const Vec3 from = out.point + away * 0.03f + Vec3{0, 0.05f, 0};
        if (Physics::Raycast(from, {0, -1, 0}, 0.15f, r, blockingMask(), kSolid) && walkable(r.normal) &&
            r.point.y <= maxTop + 0.01f) {
            canStand = true;
            // Only the normal is replaced. The distance remains that of the sphere, which is where
            // the capsule actually comes to rest.
            out.normal = r.normal;
        }
    }
    return true;
}

Vec3 CharacterMotor::depenetrate(Vec3 p) {
    const float half = std::max(radius, height * 0.5f);
    Physics::OverlapSphereNonAlloc({p.x, p.y + height * 0.5f, p.z}, half, overlaps_, blockingMask(), kSolid);
    if (overlaps_.empty()) return p;
    const int n = sphereCount();
    for (Collider* c : overlaps_) {
        if (isUnder(c->gameObject(), gameObject())) continue;
        for (int i = 0; i < n; ++i) {
            Vec3 push;
            if (pushOut(*c, sphereCentre(p, i, n), radius, push)) {
                // Standing, nothing pushes the capsule down: a body pressing on it from above
                // (a man falling on the hero) would otherwise sink it into the floor, and a
                // capsule started inside the floor falls through it.
                if (grounded_ && push.y < 0) push.y = 0;
                const float l = push.length();
                if (l > 1e-6f) p += push * ((l + skinWidth * 0.5f) / l);
            }
        }
    }
    return p;
}

// One trial move: up by raise, sideways, then vertically. It overwrites grounded_ and adds to
// touch_, so the earlier ground state comes in as wasGrounded, and Move can run it twice from the
// same start.
Vec3 CharacterMotor::attempt(Vec3 p, Vec3 horiz, float vert, float raise, bool wasGrounded) {
    const float footBefore = p.y;
    if (raise > 0) {
        const int n = sphereCount();
        Hit h;
        // A low ceiling shortens the raise. It is not reported as Above, since the caller did not
        // ask for this upward movement.
        if (sweepOne(sphereCentre(p, n - 1, n), Vec3::up(), raise + skinWidth, h)) raise = std::max(0.0f, h.distance - skinWidth);
        p.y += raise;
    }
    if (horiz.lengthSq() > kMinMove * kMinMove) p = slide(p, horiz, true);

    grounded_ = false;
    // Rising skips the ground search, so the character counts as airborne even just above the
    // floor.
    if (vert > 0) {
        const int n = sphereCount();
        float d = vert;
        Hit h;
        if (sweepOne(sphereCentre(p, n - 1, n), Vec3::up(), vert + skinWidth, h)) {
            d = std::max(0.0f, h.distance - skinWidth);
            touch_ |= Above;
        }
        p.y += d;
        return p;
    }
    // Down again: the raise, the fall, and on the ground a step's worth to stay on it.
    const float drop = raise - vert;
    // With raise and stepOffset 0.3, vert -0.02 and skin 0.02, drop is 0.32 and the probe reaches
    // 0.64.
    const float probe = drop + (wasGrounded ? stepOffset : 0.0f) + skinWidth;
    Hit h;
    bool canStand = false;
    if (!(probe > 0) || !groundBelow(p, probe, footBefore + stepOffset, h, canStand)) {
        p.y -= drop;
        return p;
    }
    const float d = std::max(0.0f, h.distance - skinWidth);
    // A character that was grounded follows ground lying deeper than the drop, which keeps it on
    // stairs and ramps going down.
    if (canStand && (d <= drop || wasGrounded)) {
        p.y -= d;
        grounded_ = true;
        groundNormal_ = h.normal;
        touch_ |= Below;
    } else if (!canStand && d <= drop) {
        // A steep face: down onto it, then the rest of the drop slides along it.
        p.y -= d;
        // d - drop is negative, the unused part of the fall: 0.1 - 0.3 leaves -0.2. Passing false
        // keeps the face's true normal, so the fall turns into sliding down it.
        p = slide(p, {0, d - drop, 0}, false);
        touch_ |= Sides;
    } else {
        p.y -= drop;
    }
    return p;
}

// Works from the grounded_ left by the previous call and returns the contact flags of this one.
// The transform is written once at the end, so a rejected trial does not show.
int CharacterMotor::Move(Vec3 motion) {
    touch_ = None;
    Transform& t = transform();
    const Vec3 start = depenetrate(t.position());
    const Vec3 horiz{motion.x, 0, motion.z};
    const bool wasGrounded = grounded_;
    // Step up first, so ledges lower than stepOffset pass under the capsule; where that
    // leaves it off the ground (a wall's top edge, a steep face) the plain move is kept.
    const bool stepping = wasGrounded && motion.y <= 0 && stepOffset > 0 && horiz.lengthSq() > kMinMove * kMinMove;
    Vec3 p = attempt(start, horiz, motion.y, stepping ? stepOffset : 0.0f, wasGrounded);
    // The retry starts from the same point without the raise. If it finds no ground either, the
    // first result stands and its contact flags are restored.
    if (stepping && !grounded_) {
        const int touched = touch_;
        touch_ = None;
        const Vec3 flatMove = attempt(start, horiz, motion.y, 0.0f, wasGrounded);
        if (grounded_) p = flatMove;
        else touch_ = touched;
    }
    t.setPosition(p);
    return touch_;
}

int CharacterMotor::move(Vec3 horizontalVelocity, float dt) {
    // Written this way round to catch NaN as well as zero and negative values, before dt divides
    // the displacement below.
    if (!(dt > 0)) {
        velocity_ = {};
        return None;
    }
    if (useGravity) {
        // Fall speed does not build up while standing. At gravity -10, scale 1 and dt 0.02, each
        // frame starts again at -0.2, a slight downward motion that still permits stepping.
        if (grounded_ && verticalSpeed < 0) verticalSpeed = 0;
        verticalSpeed = std::max(-maxFallSpeed, verticalSpeed + Physics::gravity.y * gravityScale * dt);
    }
    const Vec3 before = transform().position();
    Move({horizontalVelocity.x * dt, verticalSpeed * dt, horizontalVelocity.z * dt});
    if ((touch_ & Below) && verticalSpeed < 0) verticalSpeed = 0;
    if ((touch_ & Above) && verticalSpeed > 0) verticalSpeed = 0;
    // Measured from the actual displacement, so a wall in the way shows up as lower speed.
    velocity_ = (transform().position() - before) / dt;
    return touch_;
}

// Takes effect at the next move, where gravity is applied first: 5 at gravity -10, scale 1 and dt
// 0.02 rises at 4.8. Clearing grounded_ keeps that move from stepping or holding to the ground.
void CharacterMotor::launch(float speed) {
    if (!(speed > 0)) return;
    verticalSpeed = speed;
    grounded_ = false;
}

// Places the feet at p without a sweep; any overlap there is dealt with by depenetrate in the next
// Move.
void CharacterMotor::teleport(Vec3 p) {
    transform().setPosition(p);
    grounded_ = false;
    verticalSpeed = 0;
}

}  // namespace rt
