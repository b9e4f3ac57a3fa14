// A static triangle mesh collider for level geometry, from vertices and triangle
// indices or from a list of boxes. It never moves with a dynamic body: on a
// rigidbody it follows its object like a kinematic one.
#pragma once

#include <vector>

#include "platform/physics/collider.h"

namespace rt {

// One box of a mesh built from boxes, in the collider's local frame.
struct MeshBox {
    Vec3 center;
    Vec3 size{1.0f, 1.0f, 1.0f};
    Quat rotation;
};

template <> struct Codec<MeshBox> {
    static Value toValue(const MeshBox& b);
    static std::string fromValue(const Value& j, MeshBox& b, RefResolver* r);
};

class MeshCollider final : public Collider {
public:
    std::vector<Vec3> vertices;  // local, before scale
    std::vector<int> indices;    // three per triangle, into vertices
    std::vector<MeshBox> boxes;  // added to the triangles above, twelve each

    MeshCollider() : Collider(Kind::Mesh) {}
    static void describe(Describe<MeshCollider>& d) {
        describeCommon(d);
        d.field<&MeshCollider::vertices>("vertices");
        d.field<&MeshCollider::indices>("indices");
        d.field<&MeshCollider::boxes>("boxes");
    }

    // Replaces the mesh; the world rebuilds the shape at its next step.
    void setMesh(std::vector<Vec3> verts, std::vector<int> tris);
    void setBoxes(std::vector<MeshBox> list);
    // Call after editing the fields in place.
    void markChanged() { ++version_; }
    uint32_t version() const { return version_; }

    // All triangles (vertices, then boxes) as one indexed list; bad indices are dropped with a log line.
    void buildTriangles(std::vector<Vec3>& outVerts, std::vector<int>& outTris) const;

private:
    uint32_t version_ = 0;
};

}  // namespace rt
