// Draws the 3D scene from one camera: sky gradient, then opaque meshes sorted by how they are
// shaded, each run written out in world space and drawn with one call, then blended meshes back
// to front. Private to the backend.
#pragma once

#include <string>
#include <vector>

#include "platform/render/gl/gl_particles.h"
#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace rt {

class BlobShadow;
class Camera;
class MeshRenderer;
struct Frustum;

class SceneDrawer {
public:
    bool init(std::string& err);
    // Draws into the bound framebuffer of width x height pixels; with no camera, clears to black.
    void draw(Camera* camera, int width, int height, RenderStats& stats);

private:
    static constexpr int kLit = 1, kTextured = 2, kCutout = 4, kPoints = 8, kVertexPoints = 16, kVariants = 32;
    struct Item {
        const Material* material;
        const Mesh* mesh;
        uint32_t subMesh;
        uint32_t instance;  // index into instances_
        GLuint texture;
        int variant;
        uint16_t look;   // materials that draw alike but for their colour share one (see lookOf)
        uint16_t lamps;  // bit i: point light i reaches it; bit 8 + i: it is added per pixel (POINTS variant)
        float depth;    // of the box centre along the view, metres (blended items sort far to near)
        float nearest;  // metres from the camera to the box's nearest point
        bool floor;     // flat and wide: drawn after the rest, on what they leave uncovered
    };
    struct Batch {
        uint32_t first, count;            // a run of opaque_ (or one blended_ item) drawn with one call
        uint32_t firstIndex, indexCount;  // its strip in this frame's index stream
        uint32_t triangles;               // drawn by it, the strip's joins not counted
        float nearest;
        bool floor;
    };
    // A vertex as the scene's stream carries it: world position and normal (not unit length),
    // texture position, the material's colour, the renderer's tint and the material's emission
    // and smoothness (RGBA, 8 bits each), and the point light added per pixel there (its index
    // among the frame's, kNoLight for none).
    struct Vertex {
        Vertex() {}  // left unset: each is written whole
        float pos[3], normal[3], uv[2];
        uint32_t color, tint, shade, light;
    };
    static constexpr uint32_t kNoLight = 255;
    struct Blob {
        Mat4 m;      // the unit quad onto the ground
        float dark;  // 0..2
    };
    struct Program {
        GLuint id = 0;
        GLint viewProj, camPos, uvXform, tex, sunDir, sunColor, ambSky, ambGround, pointCount,
            pointPos, pointColor, fogColor, fog, unlit;
        int lamps = -1;     // uPointCount as last set: the frame's lights or none
        int unlitSet = -1;  // uUnlit as last set (lit and unlit variants share a program)
        bool failed = false;
    };
    static int variantOf(const Material& m, bool textured, bool lamps, bool large);
    // What a material sets for a whole draw (its faces shown, its texture's placement; colour,
    // emission and smoothness go with each vertex): equal looks batch together. Numbered afresh
    // each frame (materials may change while playing).
    uint16_t lookOf(const Material& m, bool textured);
    std::vector<const Material*> looks_;
    bool compile(int variant, std::string& err);
    // The steps of a frame, in the order draw takes them.
    void clearTarget(const Camera* cam, int width, int height);
    void prepareFrame(Camera& cam, const Mat4& viewProjection, RenderStats& stats);
    // Every enabled renderer seen and covering a pixel: its instance, lights, shadow and items.
    void gather(const Frustum& fr, Vec3 camPos, Vec3 camFwd, float pixelsPerSlope, RenderStats& stats);
    struct Part {
        MeshRenderer* r;
        const Mesh* mesh;
        const Material* material;  // of its first sub-mesh
        Mat4 m;       // its world matrix
        Vec3 mn, mx;  // its world box
        int group;    // its figure in groups_, or -1
    };
    // A figure: the parts under one BlobShadow, drawn at one level of detail and with one shadow.
    struct Group {
        BlobShadow* figure;
        Vec3 mn, mx;              // the box of all its parts
        Vec3 shadowMn, shadowMx;  // of those drawn that cast a shadow, if any (casts)
        int level;                // of detail: 0 whole
        float smallest;           // square metres: parts whose box's largest face is smaller are not drawn
        bool culled, casts;
    };
    // A figure's level for its size on screen, with hysteresis (kept in its BlobShadow).
    void pickLevel(Group& g, const Frustum& fr, Vec3 camPos, Vec3 camFwd, float pixelsPerSlope);
    static float largestFace(const Part& p);  // of its box, square metres
    void gatherOne(const Part& p, Group* figure, const Frustum& fr, Vec3 camPos, Vec3 camFwd, float pixelsPerSlope,
                   RenderStats& stats);
    // The coarser level of a round primitive for its size on screen (distance in metres), else
    // mesh; `coarser` levels further for a far figure's parts; plain: drawn without a texture.
    const Mesh* coarseOf(const Mesh* mesh, const Mat4& m, float pixelsPerSlope, float distance, int coarser, bool plain) const;
    uint32_t addInstance(const Mat4& m, const Color& tint);  // its index in instances_
    // The point lights for a box (Item::lamps) and whether they go per vertex (large); may swap
    // a large floor's plane for the finer one.
    uint16_t pickLamps(const Mat4& m, Vec3 mn, Vec3 mx, bool floor, const Mesh*& mesh, bool& large);
    void addShadow(Group* figure, Vec3 mn, Vec3 mx);
    void sortRuns();      // opaque items into runs drawn alike, blended far to near
    void writeStreams();  // the runs' vertices and triangles, uploaded
    void drawOpaque(RenderStats& stats);
    void drawBlended(RenderStats& stats);
    void drawParticles(Camera& cam, RenderStats& stats);
    Program& useProgram(int variant);
    void setFrameUniforms(Program& p);
    void setLamps(Program& p, uint16_t lamps);
    void drawSky(Camera& cam);
    void addBlob(Vec3 boxMin, Vec3 boxMax, float scale, float strength);
    void drawBlobs(RenderStats& stats);
    void drawBatch(const Item& first, const Batch& b, RenderStats& stats);
    // Its vertices onto the stream and its triangles onto the strip drawn from indices_[first]; how many triangles.
    uint32_t write(const Item& it, size_t first);
    void writeBlobs();
    void upload();               // the streams into their buffers, once a frame

    ParticleDrawer particles_;
    int particlesReady_ = 0;  // its program: 0 not made yet, 1 made, -1 refused by the driver
    Program programs_[kVariants];
    bool programReady_[kVariants] = {};
    GLuint skyProgram_ = 0, blobProgram_ = 0;
    std::vector<Blob> blobs_;  // shadow quads
    uint32_t blobFirst_ = 0, blobCount_ = 0;  // their indices in the stream
    std::vector<Group> groups_;  // this frame's figures
    std::vector<Part> parts_;    // this frame's renderers with a mesh
    uint64_t frameStamp_ = 0;
    struct {
        GLint viewProj, camPos, fog, strength;
    } b_{};
    Mesh dome_;
    // Round primitives with fewer segments, drawn for those small on screen: triangles cost a
    // software rasterizer as much to set up as pixels to shade.
    struct Coarse {
        const Mesh* full = nullptr;
        Mesh levels[4];  // coarse, tiny, speck, dot
        Mesh plain[4];   // the same welded, for parts without a texture
        bool sphere = false;  // else round about y only (capsule, cylinder)
    };
    std::vector<Coarse> coarse_;
    // The plane cut finer, for large floors whose point lights are too near for its usual cells
    // to carry their light per vertex: per pixel such a floor would shade much of the screen.
    const Mesh* plane_ = nullptr;
    Mesh finePlane_;
    static constexpr int kFinePlaneCells = 24;
    // This frame's vertices and triangles, written in draw order and uploaded once: a software
    // rasterizer sets up each instance of a draw on its own (and allocates for it), so parts
    // drawn alike go down as one plain draw instead, their triangles one strip (glu::stripOf).
    GLuint streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
    size_t vboCapacity_ = 0, iboCapacity_ = 0;  // bytes allocated in each
    std::vector<Vertex> verts_;
    std::vector<uint32_t> indices_;
    std::vector<float> instances_;  // 29 floats each: model matrix, normal matrix, tint
    std::vector<Item> opaque_, blended_;
    std::vector<Batch> batches_, blendedBatches_;
    std::vector<std::pair<float, const void*>> points_;

    // This frame's camera and lights.
    SceneLook look_;
    Mat4 viewProj_;
    Vec3 camPos_, sunDir_, sunColor_;
    int pointCount_ = 0;
    float pointPos_[32] = {}, pointColor_[32] = {};

    struct State {
        int variant = -1;
        Program* program = nullptr;
        int look = -1;
        GLuint texture = 0;
        int cull = 1;
    } state_;

    struct {
        GLint viewProj, camPos, sky, horizon, ground, sunDir, sunColor;
    } s_{};
};

}  // namespace rt
