// The Bullet world: colliders and rigidbodies joining and leaving, their poses and
// fields brought into Bullet before each step, and dynamic poses written back after.
#include "platform/physics/world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace rt {

namespace {

constexpr float kFriction = 0.6f;
constexpr float kMinDim = 1e-4f;  // metres; smaller shapes are clamped to this
constexpr int kDeferPairsAbove = 256;  // boxes moved lately, above which pairs are found in the step

Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxc(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

Vec3 centerOf(const Collider& c) {
    switch (c.kind()) {
        case Collider::Kind::Box: return static_cast<const BoxCollider&>(c).center;
        case Collider::Kind::Sphere: return static_cast<const SphereCollider&>(c).center;
        case Collider::Kind::Capsule: return static_cast<const CapsuleCollider&>(c).center;
        case Collider::Kind::Mesh: return {};
    }
    return {};
}

// The scaled dimensions a shape is built from; a change rebuilds the shape.
std::array<float, 8> shapeKey(const Collider& c, Vec3 scale) {
    std::array<float, 8> k{};
    k[0] = float(int(c.kind()));
    k[5] = scale.x, k[6] = scale.y, k[7] = scale.z;
    switch (c.kind()) {
        case Collider::Kind::Box: {
            Vec3 s = static_cast<const BoxCollider&>(c).size;
            k[1] = s.x, k[2] = s.y, k[3] = s.z;
            break;
        }
        case Collider::Kind::Sphere: k[1] = static_cast<const SphereCollider&>(c).radius; break;
        case Collider::Kind::Capsule: {
            auto& cc = static_cast<const CapsuleCollider&>(c);
            k[1] = cc.radius, k[2] = cc.height, k[3] = float(cc.direction);
            break;
        }
        case Collider::Kind::Mesh: k[1] = float(static_cast<const MeshCollider&>(c).version()); break;
    }
    return k;
}

// Per-step damping equal to a velocity factor of 1 / (1 + drag * dt).
float damping(float drag) {
    if (drag <= 0) return 0;
    float dt = Time::fixedDeltaTime;
    return clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

void setFollowFlags(btRigidBody* o) {
    o->setCollisionFlags((o->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                         ~btCollisionObject::CF_STATIC_OBJECT);
}

bool isIdentity(Vec3 p, Quat q) { return p == Vec3{} && q == Quat{}; }

// The centre and dimensions a collider's shape and pose depend on, as bits: game code may set
// any of them at any time, and a value that stays NaN is not a change at every step.
std::array<uint32_t, 7> dimBits(const Collider& c) {
    std::array<uint32_t, 7> d{};
    auto put = [&d](size_t i, float f) { d[i] = std::bit_cast<uint32_t>(f); };
    auto putCentre = [&put](Vec3 v) { put(0, v.x), put(1, v.y), put(2, v.z); };
    switch (c.kind()) {
        case Collider::Kind::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            putCentre(b.center);
            put(3, b.size.x), put(4, b.size.y), put(5, b.size.z);
            break;
        }
        case Collider::Kind::Sphere: {
            auto& sp = static_cast<const SphereCollider&>(c);
            putCentre(sp.center);
            put(3, sp.radius);
            break;
        }
        case Collider::Kind::Capsule: {
            auto& cc = static_cast<const CapsuleCollider&>(c);
            putCentre(cc.center);
            put(3, cc.radius), put(4, cc.height);
            d[5] = uint32_t(cc.direction);
            break;
        }
        case Collider::Kind::Mesh: d[0] = static_cast<const MeshCollider&>(c).version(); break;
    }
    return d;
}

// Child shapes of a compound only meet shapes whose layers collide with theirs.
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* r0 = static_cast<const ColliderRec*>(s0->getUserPointer());
    auto* r1 = static_cast<const ColliderRec*>(s1->getUserPointer());
    if (!r0 || !r1) return true;
    return layersCollide(r0->layerBits, r1->layerBits);
}

}  // namespace

void colliderPose(const Collider& c, Vec3& pos, Quat& rot, Vec3& scale) {
    const Transform& t = c.gameObject().transform();
    pos = t.position();
    rot = t.rotation();
    scale = t.lossyScale();
    Vec3 ctr = centerOf(c);
    if (!(ctr == Vec3{})) pos += rot * (ctr * scale);
}

// The pair rule below (a touch needs a rigidbody on one side; solid contacts a dynamic one) as
// broadphase group and mask bits, so most rejected pairs never leave the proxies' own memory.
enum : int { kDynamicBit = 1, kOwnedBit = 2, kTriggerBit = 4, kOwnedTriggerBit = 8, kLoneSolidBit = 16, kAllBits = 31 };

void filterBits(const ProxyInfo& p, int& group, int& mask) {
    const bool owned = p.owner != nullptr;
    group = (p.dynamic ? kDynamicBit : 0) | (owned ? kOwnedBit : 0) | (p.trigger ? kTriggerBit : 0) |
            (p.trigger && owned ? kOwnedTriggerBit : 0) | (!p.trigger && !owned ? kLoneSolidBit : 0);
    if (p.dynamic) mask = kAllBits;
    else if (p.trigger) mask = owned ? kAllBits : kOwnedBit;
    else mask = owned ? (kDynamicBit | kTriggerBit) : (kDynamicBit | kOwnedTriggerBit);
}

bool PhysicsWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto* a = static_cast<const ProxyInfo*>(o0->getUserPointer());
    auto* b = static_cast<const ProxyInfo*>(o1->getUserPointer());
    if (!a || !b) return true;
    if (!a->hasShape || !b->hasShape) return false;
    if (a->owner && a->owner == b->owner) return false;  // parts of one body never touch
    if (!layersCollide(a->layerBits, b->layerBits)) return false;
    // As players expect: a touch needs a rigidbody on one side; solid contacts a dynamic one.
    if (a->trigger || b->trigger) return a->owner || b->owner;
    return a->dynamic || b->dynamic;
}

void PhysicsWorld::addToWorld(btRigidBody* o) {
    int group = -1, mask = -1;
    if (auto* p = static_cast<const ProxyInfo*>(o->getUserPointer())) filterBits(*p, group, mask);
    world_->addRigidBody(o, group, mask);
    lookAtAllContacts_ = true;
}

PhysicsWorld& PhysicsWorld::get() {
    // Never destroyed: components may outlive any static destruction order at exit.
    static PhysicsWorld* w = new PhysicsWorld;
    return *w;
}

PhysicsWorld::PhysicsWorld() {
    // Bullet's pools default to 4096 contact manifolds and 4096 pair algorithms, 4.2 MB made at
    // start and all written (each pool threads a free list through itself); the busiest scene (the
    // yard with 500 brawlers) holds at most about 120 manifolds and 230 pairs, so twice that is
    // kept (about 0.3 MB). Past its pool Bullet allocates on its own: this bounds memory, not contacts.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // Few objects moving: each finds its new pairs when its box leaves the margin around it.
    // The step switches to finding them all at once when many move (see step()).
    broadphase_->m_deferedcollide = false;
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // Moved objects update their boxes themselves; the rest stay put.
    world_->setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = childPairAllowed;
    gCompoundCompoundChildShapePairCallback = childPairAllowed;
    scratch_.reserve(8);
    pairs_.reserve(256);
    cur_.reserve(256);
    points_.reserve(1024);
    exitKeys_.reserve(256);
    enterGroups_.reserve(256);
    pendingExits_.reserve(64);
    spareNamed_.reserve(kSpareColliders);
    spareFree_.reserve(kSpareColliders);
    watch_.reserve(1024);
    changed_.reserve(1024);
    gone_.reserve(64);
}

// ---- joining and leaving ---------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    if (c.rec_) return;
    std::unique_ptr<ColliderRec> rec = spareRecord(c);
    rec->collider = &c;
    c.rec_ = rec.get();
    rec->slot = uint32_t(colliders_.size());
    ColliderWatch w;
    w.collider = &c;
    w.object = &c.gameObject();
    watch_.push_back(w);
    // Every collider may change in one step: room for all of them, taken as they join.
    if (changed_.capacity() < watch_.size()) changed_.reserve(watch_.capacity());
    markRebind(rec.get());
    colliders_.push_back(std::move(rec));
}

std::unique_ptr<ColliderRec> PhysicsWorld::takeNamed(ColliderRec* r) {
    const size_t i = size_t(r->spareSlot);
    std::unique_ptr<ColliderRec> rec = std::move(spareNamed_[i]);
    if (i + 1 < spareNamed_.size()) {
        spareNamed_[i] = std::move(spareNamed_.back());
        spareNamed_[i]->spareSlot = int(i);
    }
    spareNamed_.pop_back();
    rec->spareSlot = -1;
    return rec;
}

std::unique_ptr<ColliderRec> PhysicsWorld::spareRecord(Collider& c) {
    // Attack colliders go on and off with every blow: a collider switched on again takes back
    // the record it left, else one nobody left, and only then is a new one made.
    std::unique_ptr<ColliderRec> rec;
    if (c.spare_) {
        rec = takeNamed(c.spare_);
        c.spare_ = nullptr;
    } else if (!spareFree_.empty()) {
        rec = std::move(spareFree_.back());
        spareFree_.pop_back();
    } else {
        return std::make_unique<ColliderRec>();
    }
    *rec = ColliderRec();
    return rec;
}

void PhysicsWorld::forgetCollider(Collider& c) {
    if (!c.spare_) return;
    std::unique_ptr<ColliderRec> rec = takeNamed(c.spare_);
    c.spare_ = nullptr;
    rec->collider = nullptr;
    spareFree_.push_back(std::move(rec));
}

void PhysicsWorld::removeCollider(Collider& c, bool report) {
    ColliderRec* r = c.rec_;
    if (!r) return;
    detach(r);
    if (r->pending) pending_.erase(std::find(pending_.begin(), pending_.end(), r));
    c.rec_ = nullptr;
    const size_t slot = r->slot;
    std::unique_ptr<ColliderRec> kept = std::move(colliders_[slot]);
    colliders_.erase(colliders_.begin() + std::ptrdiff_t(slot));
    watch_.erase(watch_.begin() + std::ptrdiff_t(slot));
    for (size_t i = slot; i < colliders_.size(); ++i) colliders_[i]->slot = uint32_t(i);
    purgePairs(&c, report);
    keepSpare(std::move(kept));
}

void PhysicsWorld::keepSpare(std::unique_ptr<ColliderRec> rec) {
    if (spareNamed_.size() + spareFree_.size() >= kSpareColliders) return;  // freed
    rec->spareSlot = int(spareNamed_.size());
    rec->collider->spare_ = rec.get();
    spareNamed_.push_back(std::move(rec));
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.rec_) return;
    auto rec = std::make_unique<BodyRec>();
    BodyRec* b = rec.get();
    b->rb = &rb;
    rb.rec_ = b;
    b->compound = std::make_unique<btCompoundShape>(true, 4);
    Transform& t = rb.transform();
    b->pos = t.position();
    b->rot = t.rotation();
    btTransform x(bt(b->rot), bt(b->pos));
    b->motion = std::make_unique<btDefaultMotionState>(x);
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, b->motion.get(), &b->empty, btVector3(1, 1, 1));
    ci.m_friction = kFriction;
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserPointer(static_cast<ProxyInfo*>(b));
    b->hasShape = false;
    b->dynamic = true;
    b->lastLocalPos = t.localPosition();
    b->lastLocalRot = t.localRotation();
    b->lastParent = t.parent();
    addToWorld(b->body.get());
    bodies_.push_back(std::move(rec));
    applyFields(b);
    if (!rb.isKinematic) {
        b->body->setLinearVelocity(bt(rb.pendingVelocity_));
        b->body->setAngularVelocity(bt(rb.pendingAngularVelocity_));
    }
    // Colliders already in the world below this body now move with it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->rec_) markRebind(c->rec_);
}

void PhysicsWorld::removeColliders(const std::vector<Collider*>& gone, bool report) {
    std::vector<std::pair<const Collider*, size_t>> order;  // each leaving collider's place in `gone`
    for (Collider* c : gone) {
        ColliderRec* r = c->rec_;
        if (!r || r->leaving) continue;
        detach(r);
        r->leaving = true;
        c->rec_ = nullptr;
        order.push_back({c, order.size()});
    }
    if (order.empty()) return;
    std::erase_if(pending_, [](ColliderRec* r) { return r->leaving; });
    std::vector<std::unique_ptr<ColliderRec>> kept;
    size_t w = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (colliders_[i]->leaving) {
            kept.push_back(std::move(colliders_[i]));
            continue;
        }
        if (w != i) {
            colliders_[w] = std::move(colliders_[i]);
            watch_[w] = watch_[i];
        }
        colliders_[w]->slot = uint32_t(w);
        ++w;
    }
    colliders_.resize(w);
    watch_.resize(w);
    // Pairs with a leaving side go; the side staying hears its exit, ordered as `gone` is.
    std::sort(order.begin(), order.end());
    auto place = [&order](const Collider* c) -> const size_t* {
        auto it = std::lower_bound(order.begin(), order.end(), std::pair<const Collider*, size_t>{c, 0});
        return it != order.end() && it->first == c ? &it->second : nullptr;
    };
    std::vector<std::pair<size_t, PendingExit>> exits;
    size_t keep = 0;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const TouchPair& p = pairs_[i];
        const size_t* pa = place(p.a);
        const size_t* pb = place(p.b);
        if (!pa && !pb) {
            pairs_[keep++] = p;
            continue;
        }
        if (report && pa && !pb && p.toldB) exits.push_back({*pa, {p.b, p.a, p.trigger}});
        if (report && pb && !pa && p.toldA) exits.push_back({*pb, {p.a, p.b, p.trigger}});
    }
    pairs_.resize(keep);
    std::stable_sort(exits.begin(), exits.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [at, e] : exits) pendingExits_.push_back(e);
    for (auto& rec : kept) {
        rec->leaving = false;
        rec->pending = false;
        keepSpare(std::move(rec));
    }
    if (report) flushPending();
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    dropBody(rb);
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [b](auto& p) { return p.get() == b; });
    bodies_.erase(it);
}

void PhysicsWorld::dropBody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    rb.pendingVelocity_ = rtv(b->body->getLinearVelocity());
    rb.pendingAngularVelocity_ = rtv(b->body->getAngularVelocity());
    for (ColliderRec* r : b->children) {
        r->body = nullptr;
        r->owner = nullptr;
        r->childIndex = -1;
        setBound(r, false);
        markRebind(r);
    }
    b->children.clear();
    std::vector<ColliderRec*> att = std::move(b->attached);
    for (ColliderRec* r : att) {
        detach(r);
        markRebind(r);
    }
    wakeTouching(b->body.get());
    world_->removeRigidBody(b->body.get());
    lookAtAllContacts_ = true;
    rb.rec_ = nullptr;
}

void PhysicsWorld::markRebind(ColliderRec* r) {
    if (r->pending) return;
    r->pending = true;
    pending_.push_back(r);
}

void PhysicsWorld::processPending() {
    for (size_t i = 0; i < pending_.size(); ++i) {
        ColliderRec* r = pending_[i];
        r->pending = false;
        bind(r);
    }
    pending_.clear();
}

BodyRec* PhysicsWorld::findBody(const Collider& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->transform().parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>())
            if (rb->rec_) return rb->rec_;
    return nullptr;
}

void PhysicsWorld::bind(ColliderRec* r) {
    Collider& c = *r->collider;
    GameObject& go = c.gameObject();
    BodyRec* want = findBody(c);
    bool trigger = c.isTrigger;
    bool asChild = want && !trigger && c.kind() != Collider::Kind::Mesh;
    if (r->bound && r->body == want && r->trigger == trigger && (r->childIndex >= 0) == asChild &&
        r->parent == go.transform().parent())
        return;
    detach(r);
    r->trigger = trigger;
    int layer = go.layer;
    if (layer < 0 || layer >= Physics::kLayerCount) {
        Log::warning("physics: object '" + go.name + "' has layer " + std::to_string(layer) + ", outside 0..31; using 0");
        layer = 0;
    }
    r->layer = layer;
    r->layerBits = 1u << layer;
    r->parent = go.transform().parent();
    go.transform().watch();
    Vec3 pos, scale;
    Quat rot;
    colliderPose(c, pos, rot, scale);
    auto key = shapeKey(c, scale);
    if (!r->built || key != r->key) buildShape(r, key);
    if (asChild)
        addChild(want, r);
    else
        makeOwn(r, want);
    // The pose just given to Bullet is the one at the transform's present stamp.
    r->stamp = go.transform().changeStamp();
    r->scale = scale;
    r->centre = centerOf(c);
    setBound(r, true);
    ColliderWatch& w = watch_[r->slot];
    w.trigger = r->trigger;
    w.parent = r->parent;
    watchSeen(r);
}

void PhysicsWorld::setBound(ColliderRec* r, bool bound) {
    r->bound = bound;
    watch_[r->slot].bound = bound;
}

void PhysicsWorld::watchSeen(ColliderRec* r) {
    ColliderWatch& w = watch_[r->slot];
    w.stamp = r->stamp;
    w.layer = w.object->layer;
    w.dims = dimBits(*w.collider);
}

void PhysicsWorld::detach(ColliderRec* r) {
    if (r->own) {
        wakeTouching(r->own.get());
        world_->removeRigidBody(r->own.get());
        lookAtAllContacts_ = true;
        r->own.reset();
        r->motion.reset();
    } else if (r->body && r->childIndex >= 0) {
        removeChild(r->body, r);
    }
    if (r->body) {
        auto& att = r->body->attached;
        att.erase(std::remove(att.begin(), att.end(), r), att.end());
    }
    r->body = nullptr;
    r->owner = nullptr;
    r->childIndex = -1;
    setBound(r, false);
}

void PhysicsWorld::buildShape(ColliderRec* r, const std::array<float, 8>& key) {
    const Collider& c = *r->collider;
    Vec3 scale = absv({key[5], key[6], key[7]});
    std::unique_ptr<btCollisionShape> s;
    r->hasShape = true;
    switch (c.kind()) {
        case Collider::Kind::Box: {
            Vec3 h = absv(static_cast<const BoxCollider&>(c).size * scale) * 0.5f;
            h = {std::max(h.x, kMinDim), std::max(h.y, kMinDim), std::max(h.z, kMinDim)};
            auto box = std::make_unique<btBoxShape>(bt(h));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min(h.x, std::min(h.y, h.z))));
            s = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            float rad = std::max(std::fabs(static_cast<const SphereCollider&>(c).radius) * maxc(scale), kMinDim);
            s = std::make_unique<btSphereShape>(rad);
            break;
        }
        case Collider::Kind::Capsule: {
            auto& cc = static_cast<const CapsuleCollider&>(c);
            float rad, half;
            cc.scaledDims(scale, rad, half);
            rad = std::max(rad, kMinDim);
            if (cc.direction == 0)
                s = std::make_unique<btCapsuleShapeX>(rad, 2 * half);
            else if (cc.direction == 2)
                s = std::make_unique<btCapsuleShapeZ>(rad, 2 * half);
            else
                s = std::make_unique<btCapsuleShape>(rad, 2 * half);
            break;
        }
        case Collider::Kind::Mesh: {
            std::vector<Vec3> verts;
            static_cast<const MeshCollider&>(c).buildTriangles(verts, r->meshTris);
            r->meshVerts.clear();
            for (Vec3 v : verts) {
                Vec3 w = v * Vec3{key[5], key[6], key[7]};
                r->meshVerts.insert(r->meshVerts.end(), {w.x, w.y, w.z});
            }
            if (r->meshTris.empty()) {
                Log::warning("physics: MeshCollider on '" + c.gameObject().name + "' has no triangles");
                s = std::make_unique<btEmptyShape>();
                r->hasShape = false;
                r->meshArray.reset();
                break;
            }
            r->meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(r->meshTris.size() / 3), r->meshTris.data(), int(3 * sizeof(int)), int(r->meshVerts.size() / 3),
                r->meshVerts.data(), int(3 * sizeof(float)));
            s = std::make_unique<btBvhTriangleMeshShape>(r->meshArray.get(), true);
            break;
        }
    }
    s->setUserPointer(r);
    r->shape = std::move(s);
    r->key = key;
    r->built = true;
}

void PhysicsWorld::makeOwn(ColliderRec* r, BodyRec* b) {
    r->body = b;
    r->owner = b;
    r->dynamic = false;
    if (b) {
        b->attached.push_back(r);
        r->follow = true;
    }
    Vec3 scale;
    colliderPose(*r->collider, r->pos, r->rot, scale);
    btTransform x(bt(r->rot), bt(r->pos));
    r->motion = std::make_unique<btDefaultMotionState>(x);
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, r->motion.get(), r->shape.get(), btVector3(0, 0, 0));
    ci.m_friction = kFriction;
    r->own = std::make_unique<btRigidBody>(ci);
    r->own->setUserPointer(static_cast<ProxyInfo*>(r));
    if (r->trigger)
        r->own->setCollisionFlags(r->own->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (r->follow) setFollowFlags(r->own.get());
    addToWorld(r->own.get());
    if (r->follow) r->own->forceActivationState(DISABLE_DEACTIVATION);
}

static void relativePose(const BodyRec* b, const Collider& c, Vec3& pos, Quat& rot) {
    if (&c.gameObject() == &b->rb->gameObject()) {
        // Exact for the common case, so an unmoved child never looks moved.
        pos = centerOf(c) * c.gameObject().transform().lossyScale();
        rot = Quat{};
        return;
    }
    // Composed from the local poses between the collider and the body, so a body that moves
    // leaves its children's relative poses bit for bit as they were (no shape rebuild).
    const Transform* top = &b->rb->transform();
    Vec3 p = centerOf(c);
    Quat q{};
    const Transform* t = &c.gameObject().transform();
    for (; t && t != top; t = t->parent() ? &t->parent()->transform() : nullptr) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
    }
    if (t == top) {
        pos = p * top->lossyScale();
        rot = q.normalized();
        return;
    }
    Vec3 wp, sc;
    Quat wr;
    colliderPose(c, wp, wr, sc);
    Quat inv = b->rot.inverse();
    pos = inv * (wp - b->pos);
    rot = (inv * wr).normalized();
}

void PhysicsWorld::addChild(BodyRec* b, ColliderRec* r) {
    Transform& t = b->rb->transform();
    b->pos = t.position();
    b->rot = t.rotation();
    // The body goes where its object is now, or the next sync would see no move and leave it behind.
    if (btRigidBody* o = b->body.get()) {
        btTransform x(bt(b->rot), bt(b->pos));
        o->setWorldTransform(x);
        o->setInterpolationWorldTransform(x);
        if (b->motion) b->motion->setWorldTransform(x);
        if (o->getBroadphaseHandle()) world_->updateSingleAabb(o);
        b->lastLocalPos = t.localPosition();
        b->lastLocalRot = t.localRotation();
        b->lastParent = t.parent();
    }
    relativePose(b, *r->collider, r->pos, r->rot);
    b->compound->addChildShape(btTransform(bt(r->rot), bt(r->pos)), r->shape.get());
    r->childIndex = int(b->children.size());
    b->children.push_back(r);
    r->body = b;
    r->owner = b;
    refreshBodyShape(b);
}

void PhysicsWorld::removeChild(BodyRec* b, ColliderRec* r) {
    int i = r->childIndex;
    int last = int(b->children.size()) - 1;
    // Bullet swaps the last child into the hole; mirror it.
    b->compound->removeChildShapeByIndex(i);
    b->children[i] = b->children[last];
    b->children[i]->childIndex = i;
    b->children.pop_back();
    r->childIndex = -1;
    refreshBodyShape(b);
}

void PhysicsWorld::refreshBodyShape(BodyRec* b) {
    b->compound->recalculateLocalAabb();
    bool single = b->children.size() == 1 && isIdentity(b->children[0]->pos, b->children[0]->rot);
    btCollisionShape* s = b->children.empty() ? static_cast<btCollisionShape*>(&b->empty)
                          : single           ? b->children[0]->shape.get()
                                             : b->compound.get();
    b->single = single;
    uint32_t bits = 0;
    for (ColliderRec* r : b->children) bits |= r->layerBits;
    b->layerBits = bits;
    b->hasShape = !b->children.empty();
    if (b->body->getCollisionShape() != s) b->body->setCollisionShape(s);
    b->massDirty = true;
    b->shapeDirty = false;
    if (b->body->getBroadphaseHandle()) {
        // Child indices and the filter's view of this body changed: find its pairs again.
        world_->refreshBroadphaseProxy(b->body.get());
        lookAtAllContacts_ = true;
        world_->updateSingleAabb(b->body.get());
    }
    b->body->activate(true);
    applyMass(b);
}

// ---- fields ----------------------------------------------------------------

void PhysicsWorld::prepare(Rigidbody& rb) {
    if (rb.rec_) applyFields(rb.rec_);
}

void PhysicsWorld::applyMass(BodyRec* b) {
    Rigidbody& rb = *b->rb;
    float m = std::max(rb.mass, 1e-4f);
    if (b->kinematic || (!b->massDirty && m == b->mass)) return;
    btVector3 inertia(m * 0.1667f, m * 0.1667f, m * 0.1667f);
    btCollisionShape* s = b->body->getCollisionShape();
    if (b->hasShape) s->calculateLocalInertia(m, inertia);
    b->body->setMassProps(m, inertia);
    b->body->updateInertiaTensor();
    b->mass = m;
    b->massDirty = false;
}

void PhysicsWorld::switchKinematic(BodyRec* b, bool kinematic) {
    btRigidBody* o = b->body.get();
    world_->removeRigidBody(o);
    b->kinematic = kinematic;
    b->dynamic = !kinematic;
    if (kinematic) {
        o->setMassProps(0, btVector3(0, 0, 0));
        setFollowFlags(o);
        o->setLinearVelocity(btVector3(0, 0, 0));
        o->setAngularVelocity(btVector3(0, 0, 0));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        b->motion->setWorldTransform(o->getWorldTransform());
    } else {
        o->setCollisionFlags(o->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b->massDirty = true;
        applyMass(b);
    }
    addToWorld(o);
    o->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    o->setDeactivationTime(0);
    b->gravityApplied = {1e30f, 0, 0};  // re-adding reset the body's gravity
    Transform& t = b->rb->transform();
    b->lastLocalPos = t.localPosition();
    b->lastLocalRot = t.localRotation();
    b->lastParent = t.parent();
}

void PhysicsWorld::applyFields(BodyRec* b) {
    Rigidbody& rb = *b->rb;
    btRigidBody* o = b->body.get();
    if (rb.isKinematic != b->kinematic) switchKinematic(b, rb.isKinematic);
    applyMass(b);
    Vec3 g = rb.useGravity ? Physics::gravity : Vec3{};
    if (rb.useGravity != b->useGravity || !(g == b->gravityApplied)) {
        int flags = o->getFlags();
        o->setFlags(rb.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
        o->setGravity(bt(g));
        b->useGravity = rb.useGravity;
        b->gravityApplied = g;
    }
    if (rb.drag != b->drag || rb.angularDrag != b->angularDrag) {
        o->setDamping(damping(rb.drag), damping(rb.angularDrag));
        b->drag = rb.drag;
        b->angularDrag = rb.angularDrag;
    }
    if (rb.constraints != b->constraints) {
        int k = rb.constraints;
        o->setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
        o->setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
        b->constraints = k;
    }
    if (rb.collisionDetectionMode != b->ccd) {
        b->ccd = rb.collisionDetectionMode;
        b->shapeDirty = true;  // radius set below, from the shape
    }
    if (b->ccd == CollisionDetectionMode::Continuous && b->hasShape) {
        btVector3 c;
        btScalar r;
        o->getCollisionShape()->getBoundingSphere(c, r);
        o->setCcdMotionThreshold(r * 0.5f);
        o->setCcdSweptSphereRadius(r * 0.4f);
    } else if (o->getCcdMotionThreshold() != 0) {
        o->setCcdMotionThreshold(0);
    }
}

// ---- poses -----------------------------------------------------------------

void PhysicsWorld::syncBody(BodyRec* b, bool forStep) {
    applyFields(b);
    Transform& t = b->rb->transform();
    btRigidBody* o = b->body.get();
    // Nothing on the object's chain changed since the last look: its pose is the one we hold.
    const uint64_t stamp = t.changeStamp();
    const bool still = stamp == b->stamp;
    b->stamp = stamp;
    if (b->kinematic) {
        if (still) return;
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (!(p == b->pos) || !(q == b->rot)) {
            b->pos = p;
            b->rot = q;
            btTransform x(bt(q), bt(p));
            b->motion->setWorldTransform(x);  // Bullet sweeps to it in the step: the velocity pushes
            o->setWorldTransform(x);
            if (!forStep) world_->updateSingleAabb(o);  // the step updates the boxes of active bodies itself
        }
    } else {
        // A dynamic body's object moved by game code since the write-back: place the body there.
        // Nothing on its chain changed (a body at rest, asleep or not): nothing to compare.
        if (!still) {
            if (!(t.localPosition() == b->lastLocalPos) || !(t.localRotation() == b->lastLocalRot) || t.parent() != b->lastParent) {
                b->pos = t.position();
                b->rot = t.rotation();
                btTransform x(bt(b->rot), bt(b->pos));
                o->setWorldTransform(x);
                o->setInterpolationWorldTransform(x);
                b->motion->setWorldTransform(x);
                o->activate(true);
                if (!forStep) world_->updateSingleAabb(o);
                b->lastLocalPos = t.localPosition();
                b->lastLocalRot = t.localRotation();
                b->lastParent = t.parent();
            } else {
                b->pos = t.position();
                b->rot = t.rotation();
            }
        }
        if (forStep) b->preStepVelocity = rtv(o->getLinearVelocity());
    }
}

void PhysicsWorld::syncCollider(ColliderRec* r) {
    Collider& c = *r->collider;
    GameObject& go = c.gameObject();
    if (go.layer != r->layer && go.layer >= 0 && go.layer < Physics::kLayerCount) {
        r->layer = go.layer;
        r->layerBits = 1u << go.layer;
        if (r->own) {
            world_->refreshBroadphaseProxy(r->own.get());
            lookAtAllContacts_ = true;
        } else if (r->body) {
            r->body->shapeDirty = true;
        }
    }
    // Nothing on the object's chain moved and the centre stands: only the dimensions may differ.
    const uint64_t stamp = go.transform().changeStamp();
    if (stamp == r->stamp && centerOf(c) == r->centre && shapeKey(c, r->scale) == r->key) return;
    Vec3 pos, scale;
    Quat rot;
    colliderPose(c, pos, rot, scale);
    r->stamp = stamp;
    r->scale = scale;
    r->centre = centerOf(c);
    auto key = shapeKey(c, scale);
    if (key != r->key) {
        // New dimensions: rebuild and rejoin (no reports; the touch set is re-evaluated after the step).
        detach(r);
        buildShape(r, key);
        bind(r);
        return;
    }
    if (r->own) {
        if (pos == r->pos && rot == r->rot) return;
        r->pos = pos;
        r->rot = rot;
        btTransform x(bt(rot), bt(pos));
        btRigidBody* o = r->own.get();
        if (!r->follow) {
            // A static collider that moves becomes kinematic, so what it hits is pushed.
            r->follow = true;
            world_->removeRigidBody(o);
            setFollowFlags(o);
            addToWorld(o);
            o->forceActivationState(DISABLE_DEACTIVATION);
        }
        r->motion->setWorldTransform(x);
        o->setWorldTransform(x);
        // Following objects never sleep, so the step updates their boxes; a query needs it now.
        if (!stepSync_) world_->updateSingleAabb(o);
    } else if (r->body && r->childIndex >= 0) {
        BodyRec* b = r->body;
        Vec3 rp;
        Quat rq;
        relativePose(b, c, rp, rq);
        if (rp == r->pos && rq == r->rot) return;
        r->pos = rp;
        r->rot = rq;
        b->compound->updateChildTransform(r->childIndex, btTransform(bt(rq), bt(rp)), false);
        b->shapeDirty = true;
    }
}

void PhysicsWorld::scan(bool forStep) {
    changed_.clear();
    for (uint32_t i = 0; i < uint32_t(watch_.size()); ++i) {
        const ColliderWatch& w = watch_[i];
        if (!w.bound) continue;
        const Collider& c = *w.collider;
        const Transform& t = w.object->transform();
        if (forStep && (c.isTrigger != w.trigger || t.parent() != w.parent)) {
            // Trigger switches and new parents rebind; a switched trigger's touches end and start again.
            ColliderRec* r = colliders_[i].get();
            if (c.isTrigger != w.trigger) purgePairs(r->collider, true);
            markRebind(r);
            continue;
        }
        if (t.changeStamp() != w.stamp || w.object->layer != w.layer || dimBits(c) != w.dims) changed_.push_back(i);
    }
}

void PhysicsWorld::sync(bool forStep) {
    stepSync_ = forStep;
    scan(forStep);
    processPending();
    if (!(Physics::gravity == gravity_)) {
        gravity_ = Physics::gravity;
        world_->setGravity(bt(gravity_));
    }
    for (auto& b : bodies_) syncBody(b.get(), forStep);
    for (uint32_t i : changed_) {
        ColliderRec* r = colliders_[i].get();
        if (!r->bound) continue;
        syncCollider(r);
        if (r->bound) watchSeen(r);
    }
    stepSync_ = false;
    for (auto& b : bodies_)
        if (b->shapeDirty) refreshBodyShape(b.get());
    if (layerTable().version != layerVersion_) {
        layerVersion_ = layerTable().version;
        refreshAllProxies();
    }
    syncedChanges_ = Transform::watchedChanges();
}

void PhysicsWorld::syncForQuery(bool force) {
    if (locked_ || (!force && !Physics::autoSyncTransforms)) return;
    if (force || changedSinceSync()) sync(false);
}

bool PhysicsWorld::changedSinceSync() const {
    // Queries between two moves share one sync: only a change to a transform under a collider,
    // a collider joining or the layer matrix calls for another. Sizes, centres and layers are
    // plain fields, so those are looked at, without reading any transform.
    if (Transform::watchedChanges() != syncedChanges_ || !pending_.empty() || layerTable().version != layerVersion_) return true;
    for (const ColliderWatch& w : watch_)
        if (w.bound && (w.object->layer != w.layer || dimBits(*w.collider) != w.dims)) return true;
    return false;
}

void PhysicsWorld::refreshAllProxies() {
    auto& objs = world_->getCollisionObjectArray();
    for (int i = 0; i < objs.size(); ++i) world_->refreshBroadphaseProxy(objs[i]);
    lookAtAllContacts_ = true;
}

void PhysicsWorld::wakeTouching(btCollisionObject* o) {
    // Bullet keeps the last step's predictive manifolds (continuous bodies) until the next step,
    // and removing a body does not drop them: their other side may already be gone.
    auto removed = [this](const btCollisionObject* x) { return std::find(gone_.begin(), gone_.end(), x) != gone_.end(); };
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* b0 = m->getBody0();
        const btCollisionObject* b1 = m->getBody1();
        if (b0 == o && !removed(b1)) const_cast<btCollisionObject*>(b1)->activate(true);
        if (b1 == o && !removed(b0)) const_cast<btCollisionObject*>(b0)->activate(true);
    }
    gone_.push_back(o);  // it leaves the world now
}

void PhysicsWorld::writeBack() {
    for (auto& bp : bodies_) {
        BodyRec* b = bp.get();
        const bool awake = b->body->isActive();
        b->fellAsleep = b->awake && !awake;
        b->awake = awake;
        if (b->kinematic || !awake) continue;
        const btTransform& x = b->body->getWorldTransform();
        Transform& t = b->rb->transform();
        t.setPosition(rtv(x.getOrigin()));
        t.setRotation(rtq(x.getRotation()));
        b->pos = t.position();
        b->rot = t.rotation();
        b->lastLocalPos = t.localPosition();
        b->lastLocalRot = t.localRotation();
        b->lastParent = t.parent();
    }
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0)) return;
    locked_ = true;
    sync(true);
    // One fixed step of exactly dt: the engine's accumulator already decided how many.
    world_->stepSimulation(dt, 1, dt);
    // The step has just found every pair, so the way the next moves find theirs may change here.
    // With hundreds of objects moving, one pass over the trees in the step costs less than a
    // search per object whose box leaves its margin; with a few dozen, the pass costs more
    // (measured: 500 brawlers, 1000 moving boxes; Scene 6, 30-40).
    broadphase_->m_deferedcollide = broadphase_->m_sets[0].m_leaves > kDeferPairsAbove;
    gone_.clear();  // the step released the manifolds that could still name them
    writeBack();
    collect();
    locked_ = false;
    deliver();
}

void PhysicsWorld::sceneUnloading(Scene& s) {
    // Touches with objects of the unloading scene end; only the survivors hear it.
    unloading_ = &s;
    // Each list is swept once for the whole scene, not once per collider or body.
    std::vector<Collider*> gone;
    for (auto& r : colliders_)
        if (r->collider->gameObject().scene() == &s) gone.push_back(r->collider);
    removeColliders(gone, true);
    std::vector<Rigidbody*> bodies;
    for (auto& b : bodies_)
        if (b->rb->gameObject().scene() == &s) bodies.push_back(b->rb);
    for (Rigidbody* rb : bodies) dropBody(*rb);
    std::erase_if(bodies_, [](const std::unique_ptr<BodyRec>& b) { return b->rb->rec_ != b.get(); });
    unloading_ = nullptr;
}

}  // namespace rt
