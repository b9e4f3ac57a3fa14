// The layer collision matrix, layer names (kept by core's Layers) and the physics settings.
#include "platform/physics/physics.h"

#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/physics/world.h"

namespace rt {

// Keeps which layers may touch as one row of bits per layer: bit b of row a is set while a and b
// collide. The single table is built on first use with every bit set. Changes to it raise version,
// which PhysicsWorld::sync compares with the value it last saw before refreshing its broadphase
// proxies. Layer names are looked up and stored in Layers, apart from the matrix.
LayerTable& layerTable() {
    static LayerTable t = [] {
        LayerTable x;
        x.collides.fill(~0u);
        return x;
    }();
    return t;
}

bool Bounds::contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes that only share a face count as intersecting, since the comparisons include equality.
bool Bounds::intersects(const Bounds& o) const {
    Vec3 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

int Physics::layer(std::string_view name) {
    if (name.empty()) return -1;
    int i = Layers::index(name);
    // Tried only after the exact name fails, so a layer really named "IgnoreRaycast" wins.
    if (i < 0 && name == "IgnoreRaycast") i = Layers::index("Ignore Raycast");
    return i;
}

const std::string& Physics::layerName(int index) { return Layers::name(index); }

bool Physics::setLayerName(int index, std::string name) {
    if (index < 0 || index >= kLayerCount) {
        Log::error("physics: no layer " + std::to_string(index) + " (0..31)");
        return false;
    }
    // An empty name yields -1 here, so it is never taken; giving a layer its present name passes
    // too.
    int taken = layer(name);
    if (taken >= 0 && taken != index) {
        Log::error("physics: layer name '" + name + "' is already layer " + std::to_string(taken));
        return false;
    }
    Layers::setName(index, std::move(name));
    return true;
}

int Physics::layerMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int i = layer(n);
        if (i < 0)
            Log::warning("physics: unknown layer '" + std::string(n) + "' in a layer mask");
        else
            mask |= 1 << i;
    }
    return mask;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::error("physics: IgnoreLayerCollision with a layer outside 0..31");
        return;
    }
    LayerTable& t = layerTable();
    uint32_t ba = 1u << a, bb = 1u << b;
    if (ignore) {
        // Both rows change to keep the matrix symmetric: for layers 1 and 3, row 1 loses bit 8 and
        // row 3 loses bit 2.
        t.collides[size_t(a)] &= ~bb;
        t.collides[size_t(b)] &= ~ba;
    } else {
        t.collides[size_t(a)] |= bb;
        t.collides[size_t(b)] |= ba;
    }
    ++t.version;  // the world re-filters its pairs at the next step
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return !(layerTable().collides[size_t(a)] & (1u << b));
}

void Physics::resetSettings() {
    LayerTable& t = layerTable();
    t.collides.fill(~0u);
    ++t.version;
}

}  // namespace rt
