// Private to platform/physics: the Bullet world behind colliders and rigidbodies,
// the records that tie components to Bullet objects, and the touch bookkeeping
// behind contact reports. Game code never includes this (it pulls in Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace rt {

class Scene;
struct BodyRec;

// The collision matrix (physics.cpp); names live in core's Layers.
struct LayerTable {
    std::array<uint32_t, Physics::kLayerCount> collides;  // bit j of collides[i]: layers i and j touch
    uint32_t version = 1;                                 // bumped on every matrix change
};
LayerTable& layerTable();
inline bool layersCollide(uint32_t bitsA, uint32_t bitsB) {
    const LayerTable& t = layerTable();
    for (uint32_t m = bitsA; m; m &= m - 1)
        if (t.collides[__builtin_ctz(m)] & bitsB) return true;
    return false;
}

// What the pair filter reads from a Bullet object's user pointer.
struct ProxyInfo {
    enum Kind : uint8_t { ColliderObj, BodyObj };
    Kind kind;
    BodyRec* owner = nullptr;  // rigidbody this object belongs to (a body: itself)
    uint32_t layerBits = 0;    // a body: the layers of all its solid colliders
    bool trigger = false;
    bool dynamic = false;      // a non-kinematic rigidbody
    bool hasShape = true;
    explicit ProxyInfo(Kind k) : kind(k) {}
};

// A collider while it is in the world: either a child shape of its rigidbody's
// compound, or an object of its own (static, following its object, or a trigger).
struct ColliderRec : ProxyInfo {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<float> meshVerts;  // kept alive for the triangle mesh
    std::vector<int> meshTris;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::array<float, 8> key{};    // dimensions the shape was built from (scaled)
    bool built = false;

    BodyRec* body = nullptr;       // attached rigidbody
    int childIndex = -1;           // in body's compound; -1: an object of its own
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> own;
    bool follow = false;           // own object moves with its transform (kinematic)
    bool bound = false;            // present in Bullet
    bool pending = false;          // waiting to be (re)bound at the next sync
    bool leaving = false;          // taken out with others in one sweep (removeColliders)
    GameObject* parent = nullptr;  // object's parent when bound
    int layer = 0;
    uint32_t slot = 0;             // index in the world's colliders_ and watch_
    int spareSlot = -1;            // index among the spare records while its collider is switched off

    Vec3 pos;                      // last pose given to Bullet: world (own) or relative to the body (child)
    Quat rot;
    uint64_t stamp = 0;            // the transform's change stamp when pos/rot were last worked out
    Vec3 scale;                    // world scale and centre at that stamp
    Vec3 centre;

    ColliderRec() : ProxyInfo(ColliderObj) {}
};

struct BodyRec : ProxyInfo {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> children;  // solid colliders, index = compound child index
    std::vector<ColliderRec*> attached;  // triggers and meshes that follow this body
    bool single = false;                 // the body uses its only child's shape directly
    bool shapeDirty = false;             // children or their poses changed
    bool massDirty = true;

    // Field values last given to Bullet.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, kinematic = false;
    int constraints = -1;
    CollisionDetectionMode ccd = CollisionDetectionMode::Discrete;
    Vec3 gravityApplied{1e30f, 0, 0};

    Vec3 pos;                 // world pose of the object at the last sync
    Quat rot;
    uint64_t stamp = 0;       // the transform's change stamp when pos/rot were last read
    Vec3 lastLocalPos;        // local pose written back (dynamic) or taken (kinematic)
    Quat lastLocalRot;
    GameObject* lastParent = nullptr;
    Vec3 preStepVelocity;
    bool awake = true;        // active in Bullet after the last step
    bool fellAsleep = false;  // went to sleep in the last step (its contacts were refreshed in it)

    BodyRec() : ProxyInfo(BodyObj) { owner = this; }
};

// The values of a collider in the world that the step before each simulation compares with
// the ones it last gave Bullet. Kept in one array beside the records, so the scan over every
// collider reads these in a row and touches a record only for a collider that changed.
struct ColliderWatch {
    const Collider* collider = nullptr;
    const GameObject* object = nullptr;
    uint64_t stamp = 0;                  // the transform's change stamp at the last sync (0: none yet)
    const GameObject* parent = nullptr;  // the object's parent and the trigger flag when bound
    std::array<uint32_t, 7> dims{};      // bits of the centre and dimensions at the last sync
    int layer = 0;                       // the object's layer at the last sync
    bool trigger = false;
    bool bound = false;                  // the record is present in Bullet
};

class PhysicsWorld {
public:
    static PhysicsWorld& get();

    // Components joining and leaving. report: the other side of a touch hears the exit.
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool report);
    // A collider is gone for good: the record it left for switching on again goes to anyone.
    void forgetCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void prepare(Rigidbody& rb);  // applies field changes to Bullet now
    btRigidBody* bulletBody(const Rigidbody& rb) const { return rb.rec_ ? rb.rec_->body.get() : nullptr; }
    static Rigidbody* attached(const Collider& c) { return c.rec_ && c.rec_->bound && c.rec_->body ? c.rec_->body->rb : nullptr; }
    static int cachedLayer(const Collider& c) { return c.rec_ ? c.rec_->layer : 0; }

    // One physics step of dt seconds, reports included.
    void step(float dt);
    void sceneUnloading(Scene& s);
    void syncForQuery(bool force = false);

    btDiscreteDynamicsWorld& dyn() { return *world_; }
    // The collider behind a Bullet object and a child index (compound) or -1.
    static Collider* colliderOf(const btCollisionObject* o, int index);
    static Collider* colliderOfShape(const btCollisionShape* s);

    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    size_t touchingPairs() const { return pairs_.size(); }

private:
    PhysicsWorld();
    // sync
    void sync(bool forStep);
    bool changedSinceSync() const;
    void scan(bool forStep);
    void setBound(ColliderRec* r, bool bound);
    void watchSeen(ColliderRec* r);
    void processPending();
    std::unique_ptr<ColliderRec> spareRecord(Collider& c);
    static BodyRec* findBody(const Collider& c);
    void markRebind(ColliderRec* r);
    void bind(ColliderRec* r);
    void detach(ColliderRec* r);
    // Many colliders out at once, as removeCollider each would do, with one sweep of the records,
    // the waiting rebinds and the touching pairs instead of one per collider; exits are told to
    // those staying, in the order removing them one by one would tell them.
    void removeColliders(const std::vector<Collider*>& gone, bool report);
    void dropBody(Rigidbody& rb);
    // A record its collider left is kept for it (it may come back on) while there is room, else freed.
    void keepSpare(std::unique_ptr<ColliderRec> rec);  // removeBody without taking the record out of bodies_
    void addChild(BodyRec* b, ColliderRec* r);
    void removeChild(BodyRec* b, ColliderRec* r);
    void makeOwn(ColliderRec* r, BodyRec* b);
    void refreshBodyShape(BodyRec* b);
    void buildShape(ColliderRec* r, const std::array<float, 8>& key);
    void syncBody(BodyRec* b, bool forStep);
    void syncCollider(ColliderRec* r);
    void applyFields(BodyRec* b);
    void switchKinematic(BodyRec* b, bool kinematic);
    void applyMass(BodyRec* b);
    void writeBack();
    void wakeTouching(btCollisionObject* o);
    void refreshAllProxies();
    void addToWorld(btRigidBody* o);  // with the broadphase bits of its pair rule

    // contacts (contacts.cpp)
    void collect();
    void deliver();
    void purgePairs(Collider* c, bool report);
    void flushPending();
    void sendSide(Collider* self, Collider* other, bool trigger, bool enter, size_t groupIndex, bool flip);
    float velocityOf(const Collider* c, Vec3& v) const;

    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Filter filter_;

    std::vector<std::unique_ptr<ColliderRec>> colliders_;  // in enable order
    std::vector<ColliderWatch> watch_;                     // one per record of colliders_, same order
    std::vector<uint32_t> changed_;                        // slots the last scan found changed
    bool stepSync_ = false;                                // inside the sync before a step
    uint64_t syncedChanges_ = 0;                           // Transform::watchedChanges() after the last sync
    // Records left by switched-off colliders (still naming them, found from the collider) and
    // records nobody names any more. Every attack collider of the 500-brawler yard fits.
    static constexpr size_t kSpareColliders = 4096;
    std::vector<std::unique_ptr<ColliderRec>> spareNamed_;
    std::vector<std::unique_ptr<ColliderRec>> spareFree_;
    std::unique_ptr<ColliderRec> takeNamed(ColliderRec* r);
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<ColliderRec*> pending_;
    uint32_t layerVersion_ = 0;
    std::vector<const btCollisionObject*> gone_;  // removed since the last step
    Vec3 gravity_{1e30f, 0, 0};
    bool locked_ = false;         // inside sync/step/collect: reports wait for the delivery
    const Scene* unloading_ = nullptr;

    // Touches reported as entered, sorted by key (lower serial in the high half).
    struct TouchPair {
        uint64_t key;
        Collider* a;  // lower serial
        Collider* b;
        bool trigger;
        bool toldA, toldB;  // that side has heard the enter
    };
    std::vector<TouchPair> pairs_;
    // Objects joined, left or had their pairs found again since the last collect: every contact
    // is looked at, sleeping ones too (their pairs may have gone with the proxies).
    bool lookAtAllContacts_ = true;

    // Touches found this step (one or more groups per key), their points in a's frame.
    struct StepPair {
        uint64_t key;
        ObjectRef<Collider> a, b;
        bool trigger;
        float minSep;
        uint32_t first, count;  // into points_
    };
    std::vector<StepPair> cur_;
    std::vector<ContactPoint> points_;
    std::vector<uint64_t> exitKeys_;
    std::vector<uint32_t> enterGroups_;

    struct PendingExit {
        ObjectRef<Collider> self, other;
        bool trigger;
    };
    std::vector<PendingExit> pendingExits_;
    bool flushing_ = false;

    // Per nesting depth of deliveries: a Collision and recipients, reused.
    struct Scratch {
        Collision collision;
        std::vector<ObjectRef<Component>> recipients;
    };
    std::vector<std::unique_ptr<Scratch>> scratch_;
    int depth_ = 0;

    friend class Physics;
};

// Bullet <-> engine math.
inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 rtv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat rtq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// World pose of a collider's shape centre and the object's world scale.
void colliderPose(const Collider& c, Vec3& pos, Quat& rot, Vec3& scale);

}  // namespace rt
