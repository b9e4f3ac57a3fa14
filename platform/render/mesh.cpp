// Primitive and composite mesh generation.
#include "platform/render/mesh.h"

#include <algorithm>
#include <map>

namespace rt {

// The box starts from the first vertex, not from zero, so a mesh lying away from the origin does
// not get a box stretched to include it. An empty mesh gets a zero box.
void Mesh::computeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = {};
        return;
    }
    boundsMin = boundsMax = positions[0];
    for (const Vec3& p : positions) {
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y), std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y), std::max(boundsMax.z, p.z)};
    }
}

MeshBuilder::MeshBuilder(std::string name) { m_.name = std::move(name); }

// Closes the index range begun at subStart_. With no indices added since the last call it does
// nothing, so repeated calls create no empty sub-mesh and shift no material numbers. The current
// transform carries over.
void MeshBuilder::nextSubMesh() {
    uint32_t end = uint32_t(m_.indices.size());
    if (end == subStart_) return;
    m_.subMeshes.push_back({subStart_, end - subStart_});
    subStart_ = end;
}

// Bakes the current transform into the vertex, so a later setTransform affects only vertices added
// after it. The returned index is what tri and grid expect.
uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m_.positions.push_back(xf_.transformPoint(p));
    // Normals go through the inverse transpose so that non-uniform scale keeps them perpendicular.
    Mat4 inv = xf_.inverse();
    // The components are read straight from the inverse in transposed order, without building
    // another matrix, and translation plays no part. Scaling x by 2 turns the direction (1, 1, 0)
    // into (0.5, 1, 0), which is why the result is normalized again.
    Vec3 t{inv.m[0] * n.x + inv.m[1] * n.y + inv.m[2] * n.z, inv.m[4] * n.x + inv.m[5] * n.y + inv.m[6] * n.z,
           inv.m[8] * n.x + inv.m[9] * n.y + inv.m[10] * n.z};
    m_.normals.push_back(t.normalized());
    m_.uvs.push_back(uv);
    return uint32_t(m_.positions.size() - 1);
}

// The three vertices must already have been added, because both the area test and the winding use
// their transformed positions and normals.
void MeshBuilder::tri(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 &pa = m_.positions[a], &pb = m_.positions[b], &pc = m_.positions[c];
    // The cross product's length is twice the triangle's area, so the limit below drops areas
    // under about 5e-8 square metres. The vertices of a dropped triangle stay in the mesh.
    Vec3 face = cross(pb - pa, pc - pa);
    if (face.lengthSq() < 1e-14f) return;  // the collapsed triangles at poles and apexes
    // Generators list corners in either order; the winding follows the normals.
    Vec3 n = m_.normals[a] + m_.normals[b] + m_.normals[c];
    // Only the sign counts, so the summed normals need no normalizing. Since both vectors are
    // taken after the transform, a mirroring scale also ends up with outward winding.
    if (dot(face, n) < 0) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
}

// rows counts lines of vertices but columns counts quads. The vertices must lie consecutively from
// first, row by row. With 24 columns the stride is 25, and the first quad joins first, first + 25,
// first + 26 and first + 1.
void MeshBuilder::grid(uint32_t first, int rows, int columns) {
    uint32_t stride = uint32_t(columns + 1);
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            uint32_t a = first + uint32_t(r) * stride + uint32_t(c);
            quadFace(a, a + stride, a + stride + 1, a + 1);
        }
}

// Each face gets four vertices of its own, 24 in total, because corners shared between faces would
// need different normals and uvs.
void MeshBuilder::box(Vec3 size) {
    Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // v is the face's upward texture direction. The top and bottom faces use z, since y is
        // parallel to their normal and the cross product would vanish.
        Vec3 v = n.y > 0.5f ? Vec3{0, 0, 1} : n.y < -0.5f ? Vec3{0, 0, -1} : Vec3{0, 1, 0};
        Vec3 u = cross(v, n);  // cross(u, v) == n
        Vec3 c = n * h;  // face centre
        // Projects the half size onto u and v, with absolute values because an axis may point
        // backwards. For a 1.8 x 0.62 x 4.2 box, the +x face has u = -z, giving su = 2.1 and sv =
        // 0.31.
        float su = std::fabs(u.x) * h.x + std::fabs(u.y) * h.y + std::fabs(u.z) * h.z;
        float sv = std::fabs(v.x) * h.x + std::fabs(v.y) * h.y + std::fabs(v.z) * h.z;
        uint32_t a = vertex(c - u * su - v * sv, n, {0, 0});
        uint32_t b = vertex(c + u * su - v * sv, n, {1, 0});
        uint32_t d = vertex(c + u * su + v * sv, n, {1, 1});
        uint32_t e = vertex(c - u * su + v * sv, n, {0, 1});
        quadFace(a, b, d, e);
    }
}

// Rows run from the +y pole down to -y. The pole rows hold segments + 1 coincident vertices with
// different u values, and tri drops the collapsed half of the quads touching them. segments and
// rings must be above zero, as both are divisors.
void MeshBuilder::sphere(float radius, int segments, int rings) {
    uint32_t first = uint32_t(m_.positions.size());
    for (int r = 0; r <= rings; ++r) {
        float th = kPi * float(r) / float(rings);
        // The extra step repeats the first position with u = 1, so the last quad does not run the
        // texture backwards to u = 0.
        for (int s = 0; s <= segments; ++s) {
            float ph = 2 * kPi * float(s) / float(segments);
            Vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
            vertex(n * radius, n, {float(s) / float(segments), 1 - float(r) / float(rings)});
        }
    }
    grid(first, rings + 1, segments);
}

void MeshBuilder::cylinder(float radius, float height, int segments, bool caps) {
    float hy = height * 0.5f;
    uint32_t first = uint32_t(m_.positions.size());
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s <= segments; ++s) {
            float ph = 2 * kPi * float(s) / float(segments);
            Vec3 n{std::cos(ph), 0, std::sin(ph)};
            vertex({n.x * radius, r ? -hy : hy, n.z * radius}, n, {float(s) / float(segments), r ? 0.0f : 1.0f});
        }
    grid(first, 2, segments);
    if (!caps) return;
    for (int side = 0; side < 2; ++side) {
        float y = side ? -hy : hy;
        Vec3 n{0, side ? -1.0f : 1.0f, 0};
        // The caps need their own vertices because their normals point along y, while the side's
        // point outwards. One fan order serves both ends, as tri turns the winding to match the
        // normal.
        uint32_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t ring0 = uint32_t(m_.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float ph = 2 * kPi * float(s) / float(segments);
            vertex({std::cos(ph) * radius, y, std::sin(ph) * radius}, n, {0.5f + 0.5f * std::cos(ph), 0.5f + 0.5f * std::sin(ph)});
        }
        for (int s = 0; s < segments; ++s) tri(centre, ring0 + uint32_t(s), ring0 + uint32_t(s) + 1);
    }
}

void MeshBuilder::cone(float radius, float height, int segments) {
    float hy = height * 0.5f;
    float slope = std::sqrt(radius * radius + height * height);
    uint32_t base = uint32_t(m_.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float ph = 2 * kPi * float(s) / float(segments);
        float mid = 2 * kPi * (float(s) + 0.5f) / float(segments);
        // The normal is perpendicular to the slanted side. For radius 0.5 and height 1, slope is
        // about 1.118, so the normal is 0.894 outwards and 0.447 up. Radius and height must not
        // both be zero.
        Vec3 n{std::cos(ph) * height / slope, radius / slope, std::sin(ph) * height / slope};
        // The apex normal points to the middle of its face, half a step past the base vertex: 7.5
        // degrees for the first of 24 segments.
        Vec3 na{std::cos(mid) * height / slope, radius / slope, std::sin(mid) * height / slope};
        vertex({std::cos(ph) * radius, -hy, std::sin(ph) * radius}, n, {float(s) / float(segments), 0});
        vertex({0, hy, 0}, na, {(float(s) + 0.5f) / float(segments), 1});  // one apex per face keeps smooth shading
    }
    for (int s = 0; s < segments; ++s) {
        // Base and apex vertices alternate, so face s uses 2s, its apex 2s + 1 and the next base
        // vertex 2s + 2.
        uint32_t a = base + uint32_t(s) * 2;
        tri(a, a + 1, a + 2);
    }
    Vec3 down{0, -1, 0};
    uint32_t centre = vertex({0, -hy, 0}, down, {0.5f, 0.5f});
    uint32_t ring0 = uint32_t(m_.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float ph = 2 * kPi * float(s) / float(segments);
        vertex({std::cos(ph) * radius, -hy, std::sin(ph) * radius}, down, {0.5f + 0.5f * std::cos(ph), 0.5f + 0.5f * std::sin(ph)});
    }
    for (int s = 0; s < segments; ++s) tri(centre, ring0 + uint32_t(s), ring0 + uint32_t(s) + 1);
}

void MeshBuilder::capsule(float radius, float height, int segments, int capRings) {
    // Radius 0.5 and height 2 give core 0.5 and total 2. If height is below twice the radius, core
    // becomes 0 and the shape is a sphere of that radius, taller than asked.
    float core = std::max(0.0f, height * 0.5f - radius);  // half the straight part
    float total = std::max(height, 2 * radius);
    uint32_t first = uint32_t(m_.positions.size());
    int rows = 0;
    // Upper hemisphere down to its equator, then the lower one from its equator:
    // joining the two equator rows makes the straight part.
    for (int half = 0; half < 2; ++half)
        for (int r = 0; r <= capRings; ++r, ++rows) {
            // With 8 cap rings the upper half runs from 0 to 90 degrees and the lower from 90 to
            // 180. The equator therefore appears twice, once at each yOff.
            float th = kPi * 0.5f * float(half ? r + capRings : r) / float(capRings);
            float yOff = half ? -core : core;
            for (int s = 0; s <= segments; ++s) {
                float ph = 2 * kPi * float(s) / float(segments);
                Vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
                Vec3 p{n.x * radius, n.y * radius + yOff, n.z * radius};
                vertex(p, n, {float(s) / float(segments), p.y / total + 0.5f});
            }
        }
    grid(first, rows, segments);
}

void MeshBuilder::plane(float sizeX, float sizeZ, int cells) {
    // Zero or negative counts would divide by zero or make no vertices.
    cells = std::max(1, cells);
    uint32_t first = uint32_t(m_.positions.size());
    for (int r = 0; r <= cells; ++r)
        for (int c = 0; c <= cells; ++c) {
            float u = float(c) / float(cells), v = float(r) / float(cells);
            vertex({(u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ}, {0, 1, 0}, {u, v});
        }
    grid(first, cells + 1, cells);
}

// The corners run counter-clockwise as seen from +z, while the normal is -z, so tri swaps them to
// face -z.
void MeshBuilder::quad(float sizeX, float sizeY) {
    Vec3 n{0, 0, -1};
    float hx = sizeX * 0.5f, hy = sizeY * 0.5f;
    uint32_t a = vertex({-hx, -hy, 0}, n, {0, 0});
    uint32_t b = vertex({hx, -hy, 0}, n, {1, 0});
    uint32_t c = vertex({hx, hy, 0}, n, {1, 1});
    uint32_t d = vertex({-hx, hy, 0}, n, {0, 1});
    quadFace(a, b, c, d);
}

// Closes the last open range and moves the mesh out, so the builder is spent afterwards.
Mesh MeshBuilder::finish() {
    uint32_t end = uint32_t(m_.indices.size());
    // A mesh without indices still gets one empty sub-mesh, while a trailing nextSubMesh adds no
    // extra one.
    if (end > subStart_ || m_.subMeshes.empty()) m_.subMeshes.push_back({subStart_, end - subStart_});
    subStart_ = end;
    m_.computeBounds();
    return std::move(m_);
}

// ---- composite figures ------------------------------------------------------

// A standing person, 1.8 m, feet on y = 0, facing +z. Sub-meshes: clothes, skin, shoes and hair.
static void buildPerson(MeshBuilder& b) {
    // About 900 triangles: a crowd of twenty stays cheap to light per vertex.
    for (float side : {-1.0f, 1.0f}) {
        b.setTransform({0.11f * side, 0.47f, 0});
        b.capsule(0.095f, 0.9f, 8, 3);  // leg
        // The tilt is mirrored by side and swings the arm's lower end outwards by about 0.04 m, to
        // x = 0.38, where the hand sphere at 0.385 meets it.
        b.setTransform({0.34f * side, 1.17f, 0}, Quat::euler(0, 0, 7 * side));
        b.capsule(0.07f, 0.66f, 8, 3);  // arm
    }
    // The scale flattens the round capsule to half-widths of 0.26 m across and 0.144 m deep.
    b.setTransform({0, 1.2f, 0}, Quat::identity(), {1.3f, 1, 0.72f});
    b.capsule(0.2f, 0.72f, 12, 4);  // torso
    b.nextSubMesh();
    b.setTransform({0, 1.64f, 0});
    b.cylinder(0.055f, 0.14f, 8, false);  // neck
    b.setTransform({0, 1.68f, 0.01f}, Quat::identity(), {0.9f, 1.05f, 0.95f});
    b.sphere(0.13f, 14, 10);  // head
    for (float side : {-1.0f, 1.0f}) {
        b.setTransform({0.385f * side, 0.8f, 0});
        b.sphere(0.06f, 8, 6);  // hand
    }
    b.nextSubMesh();
    for (float side : {-1.0f, 1.0f}) {
        b.setTransform({0.11f * side, 0.045f, 0.04f});
        b.box({0.14f, 0.09f, 0.28f});  // shoe
    }
    // Sits 0.025 m further back than the head, so the face shows about 0.02 m in front of the hair
    // while the back of the head is covered.
    b.setTransform({0, 1.72f, -0.015f}, Quat::identity(), {0.95f, 0.75f, 0.98f});
    b.sphere(0.132f, 14, 7);  // hair
}

// A car, 4.2 m long along z, front at +z. Sub-meshes: body, windows, tyres.
static void buildCar(MeshBuilder& b) {
    b.setTransform({0, 0.6f, 0});
    b.box({1.8f, 0.62f, 4.2f});
    b.setTransform({0, 0.93f, 1.55f});
    b.box({1.7f, 0.08f, 1.0f});  // bonnet lip
    b.nextSubMesh();
    // The cabin's underside is at y = 0.90, just inside the body's top at 0.91, so no gap shows.
    b.setTransform({0, 1.16f, -0.25f});
    b.box({1.62f, 0.52f, 2.1f});  // cabin
    b.nextSubMesh();
    for (float x : {-0.86f, 0.86f})
        for (float z : {-1.35f, 1.35f}) {
            // Turning 90 degrees about z lays the cylinder along x, making its height the tyre's
            // width. The centre height equals the radius, so the tyres touch y = 0.
            b.setTransform({x, 0.34f, z}, Quat::euler(0, 0, 90));
            b.cylinder(0.34f, 0.26f, 16);
        }
}

// A tree about 5 m tall. Sub-meshes: trunk, leaves.
static void buildTree(MeshBuilder& b) {
    b.setTransform({0, 1.0f, 0});
    b.cylinder(0.16f, 2.0f, 10);
    b.nextSubMesh();
    // This cone spans y = 1.5 to 3.7 and hides the trunk's top at 2.0. The upper one starts inside
    // it at 2.8 and ends at 4.6.
    b.setTransform({0, 2.6f, 0});
    b.cone(1.3f, 2.2f, 14);
    b.setTransform({0, 3.7f, 0});
    b.cone(0.95f, 1.8f, 14);
}

// A guide arrow 1 m long pointing along +z, lying flat.
static void buildArrow(MeshBuilder& b) {
    b.setTransform({0, 0, -0.2f});
    b.box({0.16f, 0.08f, 0.6f});
    // The scale acts before the rotation, so it thins the cone's local z, which ends up vertical.
    // The head covers z = 0.1 to 0.5, continuing the shaft that ends at 0.1.
    b.setTransform({0, 0, 0.3f}, Quat::angleAxis(90, {1, 0, 0}), {1, 1, 0.24f});
    b.cone(0.25f, 0.4f, 16);
}

// Kept by hand alongside the name chain in build, so a new primitive has to be added to both.
const std::vector<std::string>& MeshLibrary::builtinNames() {
    static const std::vector<std::string> names = {"box", "sphere", "capsule", "cylinder", "plane", "quad",
                                                   "cone", "person", "car", "tree", "arrow"};
    return names;
}

Mesh MeshLibrary::build(std::string_view name) {
    MeshBuilder b{std::string(name)};
    if (name == "box") b.box({1, 1, 1});
    else if (name == "sphere") b.sphere(0.5f);
    else if (name == "capsule") b.capsule(0.5f, 2.0f);
    else if (name == "cylinder") b.cylinder(0.5f, 2.0f);
    else if (name == "plane") b.plane(10, 10, 12);  // cells fine enough for floors to take point lights per vertex
    else if (name == "quad") b.quad(1, 1);
    else if (name == "cone") b.cone(0.5f, 1.0f);
    else if (name == "person") buildPerson(b);
    else if (name == "car") buildCar(b);
    else if (name == "tree") buildTree(b);
    else if (name == "arrow") buildArrow(b);
    else return Mesh{};
    return b.finish();
}

// std::less<> lets find take a string_view without first making a std::string.
static std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& library() {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> m;
    return m;
}

// The library keeps ownership and hands out a bare pointer. Unknown names are not cached, so
// asking again runs build again.
const Mesh* MeshLibrary::get(std::string_view name) {
    auto& lib = library();
    auto it = lib.find(name);
    if (it != lib.end()) return it->second.get();
    Mesh m = build(name);
    if (m.name.empty()) return nullptr;
    auto p = std::make_shared<Mesh>(std::move(m));
    lib.emplace(std::string(name), p);
    return p.get();
}

// Since get looks here before building, a mesh stored as "box" takes the place of the built-in one
// for later lookups.
void MeshLibrary::put(std::shared_ptr<Mesh> mesh) {
    if (!mesh) return;
    mesh->version++;
    // std::move is only a cast here: mesh->name is read for the key before the assignment empties
    // the pointer.
    library()[mesh->name] = std::move(mesh);
}

}  // namespace rt
