// Physics settings and queries: named layers and their collision matrix, gravity,
// sphere overlaps, ray and sphere casts. Colliders and rigidbodies are components
// (collider.h, rigidbody.h); PhysicsSystem (physics_system.h) steps the world.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace rt {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size on each axis, >= 0
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 p) const;
    bool intersects(const Bounds& o) const;
    static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;                   // unit, pointing out of the surface hit
    float distance = 0;            // metres from the origin along the direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached rigidbody, if any
    GameObject* gameObject() const;
    Transform* transform() const;
};

// Whether a query sees trigger colliders: UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // m/s^2; read by the world before every step.
    static inline Vec3 gravity{0.0f, -9.81f, 0.0f};
    static inline bool queriesHitTriggers = true;
    // Queries first bring colliders moved since the last step up to date.
    static inline bool autoSyncTransforms = true;

    // Layer index by name ("Ignore Raycast" also answers to "IgnoreRaycast"), or -1.
    // The names are core's Layers table, the one scenes use.
    static int layer(std::string_view name);
    // "" for an unnamed or out-of-range index.
    static const std::string& layerName(int index);
    // Names a layer (index 0..31); false with a log line for a bad index or a taken name.
    static bool setLayerName(int index, std::string name);
    // Bit mask of the named layers; an unknown name is logged and adds nothing.
    static int layerMask(std::initializer_list<std::string_view> names);

    // Contacts, triggers and collisions between the two layers stop (or resume).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // An all-colliding matrix (layer names stay). Gravity and the query flags go back with the
    // other class-wide values, through the registry.
    static void resetSettings();

    // Colliders touching or inside the sphere, each once, in the order they were created.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The same into a caller-kept list (cleared first); returns the count. Allocates nothing once warm.
    static size_t OverlapSphereNonAlloc(Vec3 center, float radius, std::vector<Collider*>& out, int layerMask = kAllLayers,
                                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The nearest hit along the ray within maxDistance metres. A zero direction hits nothing.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray hits, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A sphere of `radius` swept along the direction; the nearest hit (distance travelled by the centre).
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Brings every collider and kinematic body to its object's current pose now.
    static void SyncTransforms();
};

}  // namespace rt
