// Generated meshes: well-formed, closed where they should be, wound outwards, the size scenes expect.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/frustum.h"
#include "platform/render/mesh.h"

using namespace rt;

namespace {

// Signed volume by the divergence theorem: positive only if the surface is closed and wound outwards.
double signedVolume(const Mesh& m) {
    double v = 0;
    // The i + 2 bound leaves out an incomplete last triangle instead of reading past the list.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        // Each triangle forms a tetrahedron with the origin, whose volume is a sixth of this
        // product. Faces turned away from the origin add and faces turned towards it subtract, so
        // on a closed mesh the sum does not depend on where the origin lies.
        v += double(dot(a, cross(b, c))) / 6.0;
    }
    return v;
}

}  // namespace

// Holds for each name the library lists, so a new builtin is covered without a change here. The
// checks that later lines rely on are ASSERTs, as going on would index outside the arrays.
TEST(Mesh, EveryBuiltinIsWellFormedAndWindsWithItsNormals) {
    for (const std::string& name : MeshLibrary::builtinNames()) {
        SCOPED_TRACE(name);
        const Mesh* m = MeshLibrary::get(name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m, MeshLibrary::get(name)) << "shared, not rebuilt";
        ASSERT_FALSE(m->indices.empty());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->uvs.size(), m->positions.size());
        // Has to come before the winding loop, which uses these indices on positions and normals
        // unchecked.
        for (uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
        for (Vec3 n : m->normals) ASSERT_NEAR(n.length(), 1.0f, 1e-4f);
        // Sub-meshes tile the index list in order.
        uint32_t next = 0;
        // Sub-meshes with 36 and 24 indices, say, must start at 0 and 36 and end at 60, the full
        // list. A gap would leave triangles undrawn and an overlap would draw some twice.
        for (const SubMesh& s : m->subMeshes) {
            EXPECT_EQ(s.firstIndex, next);
            EXPECT_GT(s.indexCount, 0u);
            next += s.indexCount;
        }
        EXPECT_EQ(next, m->indices.size());
        int against = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
            // The cross product of two edges points to the side the winding faces. It is compared
            // with the sum of the corner normals, since on a round surface no single one matches
            // the flat face. A triangle without area gives 0 and counts as wrong too.
            Vec3 face = cross(m->positions[b] - m->positions[a], m->positions[c] - m->positions[a]);
            if (dot(face, m->normals[a] + m->normals[b] + m->normals[c]) <= 0) ++against;
        }
        EXPECT_EQ(against, 0) << "triangles wound against their normals";
        for (Vec3 p : m->positions) {
            EXPECT_GE(p.x, m->boundsMin.x); EXPECT_LE(p.x, m->boundsMax.x);
            EXPECT_GE(p.y, m->boundsMin.y); EXPECT_LE(p.y, m->boundsMax.y);
        }
    }
    // An unknown name gives null, not a substitute shape, so callers have to check.
    EXPECT_EQ(MeshLibrary::get("teapot"), nullptr);
}

TEST(Mesh, PrimitivesHaveTheirSizeAndClosedOnesTheirVolume) {
    struct Case { const char* name; Vec3 min, max; double volume; };  // volume 0: open surface
    const double pi = 3.14159265358979;
    // The capsule is a cylinder of radius 0.5 and height 1 with two half spheres: 0.785 + 0.524,
    // about 1.309, and 2 high in all. The cylinder is 2 high without caps, about 1.571.
    for (auto c : {Case{"box", {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, 1.0},
                   Case{"sphere", {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, 4.0 / 3 * pi * 0.125},
                   Case{"capsule", {-.5f, -1, -.5f}, {.5f, 1, .5f}, pi * 0.25 * 1.0 + 4.0 / 3 * pi * 0.125},
                   Case{"cylinder", {-.5f, -1, -.5f}, {.5f, 1, .5f}, pi * 0.25 * 2.0},
                   Case{"cone", {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, pi * 0.25 / 3},
                   Case{"plane", {-5, 0, -5}, {5, 0, 5}, 0},
                   Case{"quad", {-.5f, -.5f, 0}, {.5f, .5f, 0}, 0}}) {
        SCOPED_TRACE(c.name);
        const Mesh* m = MeshLibrary::get(c.name);
        ASSERT_NE(m, nullptr);
        for (int k = 0; k < 3; ++k) {
            // Walks x, y and z by index from the address of x, which needs the three floats to lie
            // side by side in that order.
            EXPECT_NEAR((&m->boundsMin.x)[k], (&c.min.x)[k], 0.01f);
            EXPECT_NEAR((&m->boundsMax.x)[k], (&c.max.x)[k], 0.01f);
        }
        // Tessellation makes round solids a little smaller than the true ones.
        if (c.volume > 0) {
            // The tolerance is a share of the volume, so small and large solids are held to the
            // same 3 %. A solid wound inwards gives a negative volume and fails by far.
            EXPECT_NEAR(signedVolume(*m), c.volume, c.volume * 0.03);
        }
    }
    EXPECT_GT(MeshLibrary::get("plane")->normals[0].y, 0.99f) << "a floor faces up";
    EXPECT_LT(MeshLibrary::get("quad")->normals[0].z, -0.99f) << "a quad faces a camera looking along +z";
}

// Scenes give these figures one material per sub-mesh in order, so the number of parts is
// something their material lists depend on. Feet at y 0 let an object be placed at ground height
// without an offset.
TEST(Mesh, CompositeFiguresStandOnTheGroundWithOnePartPerMaterial) {
    struct Case { const char* name; size_t parts; float height; };
    for (auto c : {Case{"person", 3, 1.8f}, Case{"car", 3, 1.42f}, Case{"tree", 2, 4.6f}}) {
        SCOPED_TRACE(c.name);
        const Mesh* m = MeshLibrary::get(c.name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->subMeshes.size(), c.parts);
        EXPECT_NEAR(m->boundsMin.y, 0.0f, 0.02f);
        EXPECT_NEAR(m->boundsMax.y, c.height, 0.1f);
        EXPECT_GT(signedVolume(*m), 0.0) << "parts wound outwards";
    }
    const Mesh* arrow = MeshLibrary::get("arrow");
    EXPECT_NEAR(arrow->boundsMax.z, 0.5f, 0.02f) << "the tip points along +z";
    EXPECT_LT(arrow->boundsMax.y - arrow->boundsMin.y, 0.15f) << "lies flat";
}

// A sphere point at 45 degrees moves to (2.83, 0.71) when x is stretched by 4. Its true normal
// there is about (0.24, 0.97); scaling the normal like the position would give (0.97, 0.24),
// leaning far the wrong way. The turn by 30 degrees also checks that scale and rotation are
// applied in the right order.
TEST(Mesh, BuilderTransformsNormalsWithTheInverseTranspose) {
    MeshBuilder b("squashed");
    b.setTransform({0, 0, 0}, Quat::euler(0, 0, 30), {4, 1, 1});
    b.sphere(1, 16, 12);
    Mesh m = b.finish();
    // On an ellipsoid the true normal is the gradient of x²/a² + y²/b² + z²/c².
    Quat r = Quat::euler(0, 0, 30);
    for (size_t i = 0; i < m.positions.size(); i += 7) {
        // Undoing the turn puts the ellipsoid back on its axes, where a² is 16 and b² and c² are
        // 1. The sphere's radius only changes the gradient's length, which normalizing removes.
        Vec3 local = r.inverse() * m.positions[i];
        Vec3 grad = Vec3{local.x / 16, local.y, local.z}.normalized();
        Vec3 n = r.inverse() * m.normals[i];
        EXPECT_GT(dot(n, grad), 0.999f) << i;
    }
}

TEST(Frustum, KeepsWhatTheCameraSeesAndDropsTheRest) {
    // A camera at the origin looking down GL's -z, 60 degrees, near 0.5, far 100.
    Mat4 vp = Mat4::perspective(60, 16.0f / 9, 0.5f, 100);
    Frustum f = Frustum::fromMatrix(vp);
    struct Case { const char* what; Vec3 centre; float half; bool seen; };
    // The 60 degrees are vertical. At distance 10 the view reaches 10 * tan 30 = 5.77 up and 5.77
    // * 16 / 9 = 10.26 sideways, so a box centred at -10.2 straddles the left edge while one at
    // -25 is well outside.
    for (auto c : {Case{"straight ahead", {0, 0, -10}, 0.5f, true},
                   Case{"behind", {0, 0, 10}, 0.5f, false},
                   Case{"past the far plane", {0, 0, -102}, 1, false},
                   Case{"across the far plane", {0, 0, -100}, 1, true},
                   Case{"across the left edge", {-10.2f, 0, -10}, 1, true},
                   Case{"left of the view", {-25, 0, -10}, 1, false},
                   Case{"above the view", {0, 12, -10}, 1, false},
                   Case{"around the camera", {0, 0, 0}, 2, true}}) {
        SCOPED_TRACE(c.what);
        Vec3 h{c.half, c.half, c.half};
        EXPECT_EQ(f.intersectsBox(c.centre - h, c.centre + h), c.seen);
        // The same half size serves as radius. A box's corners reach further than the sphere does,
        // so the cases stay clear of the narrow band where the two answers could differ.
        EXPECT_EQ(f.intersectsSphere(c.centre, c.half), c.seen);
    }
}

TEST(Frustum, TransformedBoxEnclosesTheRotatedCorners) {
    Vec3 mn, mx;
    // Scale comes first, so the half extents are 1, 0.5 and 0.5 before the turn. At 45 degrees x
    // and z each reach (1 + 0.5) * 0.707 = 1.06, around 10 for x and 0 for z, while a turn about y
    // leaves the height at 0.5.
    transformBox(Mat4::trs({10, 0, 0}, Quat::euler(0, 45, 0), {2, 1, 1}), {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, mn, mx);
    float e = (1.0f + 0.5f) * std::sqrt(0.5f);  // half extents 1 and 0.5 turned 45 degrees
    EXPECT_NEAR(mx.x - 10, e, 1e-4f);
    EXPECT_NEAR(mn.x - 10, -e, 1e-4f);
    EXPECT_NEAR(mx.z, e, 1e-4f);
    EXPECT_NEAR(mx.y, 0.5f, 1e-4f);
}
