// Triangle meshes generated in code: the primitives scenes name ("box", "sphere", ...) and
// composite figures built from them (a person, a car, a tree, a guide arrow). Headless: the
// GL backend uploads them on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace rt {

// A range of indices drawn with one material: a renderer's material i paints sub-mesh i.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Triangles wind counter-clockwise about their outward normal (right-hand rule).
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;  // metres, object space
    std::vector<Vec3> normals;    // unit length, one per position
    std::vector<Vec2> uvs;        // one per position; v grows upwards
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // at least one; together they cover every index
    Vec3 boundsMin, boundsMax;       // object-space box around every position
    uint64_t version = 1;            // bump after changing the data
    std::shared_ptr<void> gpu;       // owned by the GL backend

    void computeBounds();
};

// Appends primitives into one mesh, each under a transform, grouped into sub-meshes.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);
    // Later primitives go into a new sub-mesh (painted by the next material).
    void nextSubMesh();
    void setMatrix(const Mat4& m) { xf_ = m; }
    void setTransform(Vec3 t, Quat r = Quat::identity(), Vec3 s = Vec3::one()) { xf_ = Mat4::trs(t, r, s); }

    void box(Vec3 size);                                     // centred on the origin
    void sphere(float radius, int segments = 24, int rings = 16);
    void cylinder(float radius, float height, int segments = 24, bool caps = true);  // along y, centred
    void cone(float radius, float height, int segments = 24);                        // base at -h/2, apex at +h/2
    void capsule(float radius, float height, int segments = 24, int capRings = 8);   // total height along y, centred
    void plane(float sizeX, float sizeZ, int cells = 1);     // on y = 0, facing +y
    void quad(float sizeX, float sizeY);                     // on z = 0, facing -z (towards a camera looking +z)

    Mesh finish();

private:
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv);
    void tri(uint32_t a, uint32_t b, uint32_t c);
    void quadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { tri(a, b, c); tri(a, c, d); }
    // Rows of (columns + 1) vertices joined into quads; the seam column repeats for the uvs.
    void grid(uint32_t first, int rows, int columns);
    Mesh m_;
    Mat4 xf_;
    uint32_t subStart_ = 0;
};

// Named meshes shared by every renderer. The built-in names are made on first use.
class MeshLibrary {
public:
    // Null (the caller logs) for an unknown name.
    static const Mesh* get(std::string_view name);
    static void put(std::shared_ptr<Mesh> mesh);  // a mesh made in code, under mesh->name
    static const std::vector<std::string>& builtinNames();
    // Made fresh, not cached: "box", "sphere", "capsule", "cylinder", "plane", "quad", "cone",
    // "person", "car", "tree", "arrow". Empty name for an unknown one.
    static Mesh build(std::string_view name);
};

}  // namespace rt
