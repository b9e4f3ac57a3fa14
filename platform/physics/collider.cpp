// Colliders joining and leaving the world with their component's enabling, and
// their world bounds at the object's current pose.
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/world.h"

namespace rt {

namespace {

// Plain counter with no lock, so colliders must be created on one thread. The contact code packs
// two serials into one 64-bit pair key, which relies on no two live colliders sharing a serial.
uint32_t nextSerial = 1;

Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// A local box through the object's full matrix (rotation, scale, parents).
Bounds transformBox(const Mat4& m, Vec3 center, Vec3 half) {
    Bounds b;
    b.center = m.transformPoint(center);
    float e[3];
    // Each world axis sums the absolute contributions of the three local half edges, which gives
    // the tightest axis-aligned box around the turned one. With half (1, 2, 3) turned 90 degrees
    // about z, row 0 picks up only half.y, so the x extent is 2.
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m.m[0 * 4 + row]) * half.x + std::fabs(m.m[1 * 4 + row]) * half.y + std::fabs(m.m[2 * 4 + row]) * half.z;
    b.extents = {e[0], e[1], e[2]};
    return b;
}

// Any value other than 0 or 2 means y, matching the fallback in scaledDims, so a bad direction
// gives the same axis in both.
Vec3 axisVec(int a) { return a == 0 ? Vec3{1, 0, 0} : a == 2 ? Vec3{0, 0, 1} : Vec3{0, 1, 0}; }

}  // namespace

Collider::Collider(Kind k) : kind_(k), serial_(nextSerial++) {}

Collider::~Collider() {
    // Deleted without leaving first (engine reset): drop it silently, nobody is told.
    if (rec_) PhysicsWorld::get().removeCollider(*this, false);
    // Runs even when rec_ is null, because the world may still hold a spare record for a collider
    // that was switched off.
    PhysicsWorld::get().forgetCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::get().addCollider(*this); }
void Collider::OnDisable() { PhysicsWorld::get().removeCollider(*this, true); }
void Collider::OnDestroy() { PhysicsWorld::get().removeCollider(*this, true); }

Rigidbody* Collider::attachedRigidbody() const {
    // A bound record answers from the world; otherwise the parents are searched, so this also
    // works while the collider is disabled.
    if (rec_ && rec_->bound) return PhysicsWorld::attached(*this);
    return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const Transform& t = gameObject().transform();
    switch (kind_) {
        case Kind::Box: {
            auto& b = static_cast<const BoxCollider&>(*this);
            return transformBox(t.localToWorld(), b.center, absv(b.size) * 0.5f);
        }
        case Kind::Sphere: {
            auto& s = static_cast<const SphereCollider&>(*this);
            Vec3 pos, scale;
            Quat rot;
            colliderPose(*this, pos, rot, scale);
            // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, -3) gives 1.5.
            scale = absv(scale);
            float r = std::fabs(s.radius) * std::max(scale.x, std::max(scale.y, scale.z));
            return {pos, {r, r, r}};
        }
        case Kind::Capsule: {
            auto& c = static_cast<const CapsuleCollider&>(*this);
            Vec3 pos, scale;
            Quat rot;
            colliderPose(*this, pos, rot, scale);
            float r, half;
            c.scaledDims(scale, r, half);
            // The segment's reach along each world axis, plus the cap radius on all of them.
            // Upright with r 0.5 and half 0.5, the extents are (0.5, 1, 0.5).
            Vec3 a = absv(rot * axisVec(c.direction));
            return {pos, a * half + Vec3{r, r, r}};
        }
        case Kind::Mesh: {
            std::vector<Vec3> verts;
            std::vector<int> tris;
            // Rebuilds the whole triangle list on each call, and repeats the warning about bad
            // indices, so avoid calling this often on large meshes.
            static_cast<const MeshCollider&>(*this).buildTriangles(verts, tris);
            if (verts.empty()) return {t.position(), {}};
            Vec3 lo = verts[0], hi = verts[0];
            for (Vec3 v : verts) {
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
            }
            // Encloses the turned local box rather than the vertices themselves, so it can be
            // larger than the mesh needs.
            return transformBox(t.localToWorld(), (lo + hi) * 0.5f, (hi - lo) * 0.5f);
        }
    }
    return {};
}

void CapsuleCollider::scaledDims(Vec3 lossyScale, float& r, float& halfSegment) const {
    Vec3 s = absv(lossyScale);
    int a = direction < 0 || direction > 2 ? 1 : direction;
    float sa = a == 0 ? s.x : a == 1 ? s.y : s.z;
    // The radius follows the larger of the two axes across the height.
    float so = a == 0 ? std::max(s.y, s.z) : a == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    r = std::fabs(radius) * so;
    // Clamped at zero, where the capsule becomes a sphere. Radius 0.5, height 2, direction 1 at
    // scale (1, 3, 2): r is 1 and the half segment is 3 - 1 = 2.
    halfSegment = std::max(0.0f, std::fabs(height) * sa * 0.5f - r);
}

void MeshCollider::setMesh(std::vector<Vec3> verts, std::vector<int> tris) {
    vertices = std::move(verts);
    indices = std::move(tris);
    ++version_;
}

void MeshCollider::setBoxes(std::vector<MeshBox> list) {
    boxes = std::move(list);
    ++version_;
}

void MeshCollider::buildTriangles(std::vector<Vec3>& outVerts, std::vector<int>& outTris) const {
    // Vertices are copied whole, even unreferenced ones, so the indices stay valid without
    // remapping.
    outVerts = vertices;
    outTris.clear();
    // Starts with the leftover indices of an incomplete last triangle (7 indices leave 1), then
    // counts one per rejected triangle.
    size_t bad = indices.size() % 3;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        int n = int(vertices.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++bad;
            continue;
        }
        outTris.insert(outTris.end(), {a, b, c});
    }
    if (bad) Log::warning("physics: MeshCollider on '" + gameObject().name + "' dropped bad triangle indices");
    // Each box: 8 corners, 12 triangles.
    static const int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (const MeshBox& box : boxes) {
        // Taken before the corners are added, so the face table's 0 to 7 land on this box's own
        // corners.
        int base = int(outVerts.size());
        Vec3 h = absv(box.size) * 0.5f;
        Quat q = box.rotation.normalized();
        for (int k = 0; k < 8; ++k) {
            // Bits 0, 1 and 2 of k choose the sign of x, y and z: corner 5 is (+x, -y, +z).
            Vec3 corner{(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z};
            outVerts.push_back(box.center + q * corner);
        }
        for (int f : kFaces) outTris.push_back(base + f);
    }
}

Value Codec<MeshBox>::toValue(const MeshBox& b) {
    return Value::object({{"center", Codec<Vec3>::toValue(b.center)}, {"size", Codec<Vec3>::toValue(b.size)},
                {"rotation", Codec<Quat>::toValue(b.rotation)}});
}

std::string Codec<MeshBox>::fromValue(const Value& j, MeshBox& b, RefResolver* r) {
    if (!j.isObject()) return typeMismatch("a box {center, size, rotation}", j);
    // Filled separately so that b is unchanged on error. Keys left out take MeshBox defaults, not
    // b's earlier values.
    MeshBox out;
    if (j.contains("center"))
        if (auto e = Codec<Vec3>::fromValue(j["center"], out.center, r); !e.empty()) return "center: " + e;
    if (j.contains("size"))
        if (auto e = Codec<Vec3>::fromValue(j["size"], out.size, r); !e.empty()) return "size: " + e;
    if (j.contains("rotation"))
        if (auto e = Codec<Quat>::fromValue(j["rotation"], out.rotation, r); !e.empty()) return "rotation: " + e;
    b = out;
    return {};
}

}  // namespace rt
