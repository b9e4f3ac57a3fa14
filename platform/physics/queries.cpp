// Sphere overlaps, ray casts and sphere casts against the colliders in the world,
// filtered by layer mask and, as asked, triggers.
#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/world.h"

namespace rt {

namespace {

constexpr float kMaxRay = 1e5f;  // metres; an infinite cast is this long
constexpr size_t kOverlapRoom = 64;  // colliders a caller's overlap list holds from its first use

bool wantTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Object-level test: some shape of it may pass.
bool proxyPasses(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* info = static_cast<const ProxyInfo*>(o->getUserPointer());
    if (!info || !info->hasShape) return false;
    if (info->trigger && !triggers) return false;
    // A body's bits join the layers of all its child colliders: layers 3 and 5 give 0x28, so mask
    // 0x20 lets the body through and colliderPasses must still refuse the child on layer 3.
    return (info->layerBits & mask) != 0;
}

// Shape-level test on the collider found.
bool colliderPasses(const Collider* c, uint32_t mask, bool triggers) {
    if (!c || !c->inWorld()) return false;
    if (c->isTrigger && !triggers) return false;
    // Bit n admits layer n. A mask given as -1 becomes 32 set bits and admits every layer.
    return (mask >> PhysicsWorld::cachedLayer(*c)) & 1u;
}

Collider* colliderOfWrap(const btCollisionObjectWrapper* w) {
    if (Collider* c = PhysicsWorld::colliderOfShape(w->getCollisionShape())) return c;
    return PhysicsWorld::colliderOf(w->getCollisionObject(), w->m_index);
}

struct OverlapCB : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also makes points for shapes that are close but still apart; a positive distance
        // is a gap, so 0.01 is refused while 0 or -0.2 counts as overlap.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        Collider* c = colliderOfWrap(other);
        // Points of one touch come one after another: the caller's list holds each collider once
        // (sorted below), so a crowd round the sphere does not outgrow what it reserved.
        if (colliderPasses(c, mask, triggers) && (out->empty() || out->back() != c)) out->push_back(c);
        return 0;
    }
};

// For a compound Bullet puts the child's index in m_triangleIndex; for a mesh it is a triangle
// number. The two cannot mix, because bind never makes a mesh a child. A lone shape may bring no
// info, hence -1.
Collider* colliderOfHit(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    return PhysicsWorld::colliderOf(o, info ? info->m_triangleIndex : -1);
}

// Serves two searches. For the nearest hit, each accepted hit lowers m_closestHitFraction, and
// Bullet then drops what lies farther. For every hit, the fraction stays at its starting 1, so the
// whole ray remains open.
struct RayCB : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    bool all = false;
    btVector3 from, to;
    std::vector<RaycastHit>* hits = nullptr;  // all: every hit
    RaycastHit best;
    bool found = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOfHit(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the old fraction keeps a refused hit from shortening the ray, so a collider
        // behind it can still be found.
        if (!colliderPasses(c, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = PhysicsWorld::attached(*c);
        h.point = rtv(from.lerp(to, r.m_hitFraction));
        h.normal = rtv(n).normalized();
        h.distance = float((to - from).length() * r.m_hitFraction);
        if (all) {
            hits->push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = h;
        found = true;
        return r.m_hitFraction;
    }
};

struct SweepCB : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    float length;
    RaycastHit best;
    bool found = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOfHit(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!colliderPasses(c, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        best.collider = c;
        best.rigidbody = PhysicsWorld::attached(*c);
        // Bullet gives sweep hit points in world space despite the field's name, so unlike the
        // normal this needs no turning.
        best.point = rtv(r.m_hitPointLocal);
        best.normal = rtv(n).normalized();
        // This is how far the sphere's centre travels, not the distance to the contact point:
        // radius 0.5 against a wall 10 m ahead, with length 20, stops at about fraction 0.475, so
        // 9.5 m.
        best.distance = length * r.m_hitFraction;
        found = true;
        return r.m_hitFraction;
    }
};

// Sorting by serial gives an order that does not hang on memory addresses, and brings repeats
// together, which std::unique needs to drop them.
void sortUnique(std::vector<Collider*>& v) {
    std::sort(v.begin(), v.end(), [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

size_t Physics::OverlapSphereNonAlloc(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask,
                                      QueryTriggerInteraction q) {
    // Cleared before any early return, so refused input leaves an empty list, not the last call's.
    out.clear();
    // Room at the first use for a character in a packed crowd (in the yard of 500 brawlers the
    // hero's list outgrew the 16 it kept), so a crowd closing in later grows nothing mid-game.
    if (out.capacity() < kOverlapRoom) out.reserve(kOverlapRoom);
    // Written as a negated test so a NaN radius fails too. The sum is non-finite if any coordinate
    // is NaN or infinite, so one check covers all three.
    if (!(radius >= 0) || !std::isfinite(center.x + center.y + center.z)) return 0;
    PhysicsWorld& w = PhysicsWorld::get();
    // Must come before the test: it brings moved objects into Bullet. It does nothing during a
    // physics step, or with autoSyncTransforms off, and the query then sees the poses of the last
    // sync.
    w.syncForQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject obj;
    obj.setCollisionShape(&sphere);
    obj.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    OverlapCB cb;
    cb.query = &obj;
    cb.mask = uint32_t(layerMask);
    cb.triggers = wantTriggers(q);
    cb.out = &out;
    w.dyn().contactTest(&obj, cb);
    sortUnique(out);
    return out.size();
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(center, radius, out, layerMask, q);
    return out;
}

bool Physics::CheckSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    static std::vector<Collider*> scratch;
    return OverlapSphereNonAlloc(center, radius, scratch, layerMask, q) > 0;
}

// Changes its arguments in place: after true, dir has unit length and maxDistance is finite, which
// callers need for distances in metres.
static bool prepareRay(Vec3 origin, Vec3& dir, float& maxDistance) {
    if (!(maxDistance > 0) || !std::isfinite(origin.x + origin.y + origin.z)) return false;
    dir = dir.normalized();
    if (dir.lengthSq() == 0) return false;
    // An infinite length would spoil the end point: direction (0, 0, 1) times infinity gives NaN
    // in x and y.
    maxDistance = std::min(maxDistance, kMaxRay);
    return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask, QueryTriggerInteraction q) {
    if (!prepareRay(origin, direction, maxDistance)) return false;
    PhysicsWorld& w = PhysicsWorld::get();
    w.syncForQuery();
    RayCB cb;
    cb.mask = uint32_t(layerMask);
    cb.triggers = wantTriggers(q);
    cb.from = bt(origin);
    cb.to = bt(origin + direction * maxDistance);
    w.dyn().rayTest(cb.from, cb.to, cb);
    // On a miss the caller's hit keeps its old contents.
    if (cb.found) hit = cb.best;
    return cb.found;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    RaycastHit h;
    return Raycast(origin, direction, maxDistance, h, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    if (!prepareRay(origin, direction, maxDistance)) return hits;
    PhysicsWorld& w = PhysicsWorld::get();
    w.syncForQuery();
    RayCB cb;
    cb.mask = uint32_t(layerMask);
    cb.triggers = wantTriggers(q);
    cb.all = true;
    cb.hits = &hits;
    cb.from = bt(origin);
    cb.to = bt(origin + direction * maxDistance);
    w.dyn().rayTest(cb.from, cb.to, cb);
    // Nearest first, one hit per collider (a mesh may report several triangles).
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->serial() < b.collider->serial();
    });
    // Keeping the first hit of each collider keeps its nearest only because the list is sorted: a
    // mesh at 3 and 7 m and a box at 5 m give mesh 3, box 5.
    std::vector<RaycastHit> out;
    for (const RaycastHit& h : hits)
        if (std::none_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; })) out.push_back(h);
    return out;
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    if (!(radius > 0) || !prepareRay(origin, direction, maxDistance)) return false;
    PhysicsWorld& w = PhysicsWorld::get();
    w.syncForQuery();
    btSphereShape sphere(radius);
    SweepCB cb;
    cb.mask = uint32_t(layerMask);
    cb.triggers = wantTriggers(q);
    // Must equal the length of the sweep below, since SweepCB multiplies it by the hit fraction.
    cb.length = maxDistance;
    btTransform from(btQuaternion::getIdentity(), bt(origin));
    btTransform to(btQuaternion::getIdentity(), bt(origin + direction * maxDistance));
    w.dyn().convexSweepTest(&sphere, from, to, cb);
    if (cb.found) hit = cb.best;
    return cb.found;
}

// Forces the sync even with autoSyncTransforms off; during a physics step it still does nothing.
void Physics::SyncTransforms() { PhysicsWorld::get().syncForQuery(true); }

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
// Differs from gameObject(): with a rigidbody this is the body's transform, so a hit on a child
// collider gives the child from one and the body's object from the other.
Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->gameObject().transform();
    return collider ? &collider->gameObject().transform() : nullptr;
}

}  // namespace rt
