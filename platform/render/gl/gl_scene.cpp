// Scene drawing: culling, sorting into batches, instancing, lights and fog.
#include "platform/render/gl/gl_scene.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "platform/core/log.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace rt {

namespace {

constexpr int kInstanceFloats = 29;  // per renderer: mat4 model + mat3 normal + its tint
constexpr int kMaxPointLights = 8;
// A mesh whose longest edge is at most 1/kVertexLightEdge of a point light's range takes that
// light per vertex: its falloff then spans several vertices and shades as smoothly as per pixel.
constexpr float kVertexLightEdge = 3;
// Of the point lights reaching an object, the strongest there is added per pixel, the others
// per vertex: a weaker, farther lamp's light changes slowly across a face, and on a software
// rasterizer each light per pixel costs about as much as the rest of the surface's shading.
// That one goes with each vertex (Vertex::light), the lights themselves are the frame's: parts
// lit by different lamps share one draw, and the shading state stays the same through a frame
// (a software rasterizer stores 64 KB for each change of it).
constexpr int kPixelLights = 1;
static_assert(kPixelLights == 1, "one light per pixel: Vertex::light names it");
constexpr uint32_t kFlushTriangles = 8000;  // opaque triangles handed to the rasterizer at a time, about
// Render-target pixels of round section under which round primitives are drawn with fewer
// segments, level by level: the polygon then strays about a pixel at most from the circle.
constexpr float kLevelBelow[4] = {32, 16, 6, 2.5f};
constexpr float kHiddenBelow = 0.4f;  // pixels of radius under which a thing covers no pixel centre: not drawn
// Figures (what a BlobShadow groups) are drawn at one level of detail for all their parts, by
// their size on screen in render-target pixels: under kFigureBelow[k] the figure takes level
// k + 1, and comes back only above kFigureHysteresis times that. At level k its round parts are
// k levels coarser, and the parts whose box's largest face is under kDetailArea[k] of the
// square of the figure's longest side are not drawn: about 13 and 10 pixels seen face on when
// they go (eyes, buckles and chains first, then knots and hands). Thin but wide parts (a
// shield, a belt round the hips) stay.
constexpr int kFigureLevels = 3;
constexpr float kFigureBelow[kFigureLevels - 1] = {80, 45};
constexpr float kFigureHysteresis = 1.15f;
constexpr float kDetailArea[kFigureLevels] = {0, 0.002f, 0.005f};

// Lighting is worked out per vertex (sun, ambient, highlight, fog): on a software rasterizer
// every instruction per pixel counts, and the faces here are flat or finely cut. Point lights
// are per pixel (POINTS) on objects a point light reaches, the strongest there (the others per
// vertex), and all per vertex (kVertexPoints) on surfaces much larger than the light and on
// finely cut ones, floors above all, where per pixel would shade the screen.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;     // world metres
layout(location = 1) in vec3 aNormal;  // world, not unit length
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;   // the material's colour: colours differ within a draw
layout(location = 4) in vec4 aTint;    // the renderer's tint: rgb laid over the lit colour by a
layout(location = 5) in vec4 aShade;   // the material's emission (rgb) and smoothness (a)
layout(location = 6) in float aLight;  // the point light added per pixel (POINTS), not here; 255 none
uniform mat4 uViewProj;
uniform vec4 uUvXform;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec2 uFog;
uniform bool uUnlit;  // a surface that takes no light: its colour as it is, then fog
uniform int uPointCount;    // the frame's point lights, 0 for a surface none reaches
uniform vec4 uPointPos[8];  // xyz position, w 1 / range
uniform vec4 uPointColor[8];
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef POINTS
out vec3 vWorld;
out vec3 vNormal;
flat out int vPixelLight;
#endif
uniform vec3 uFogColor;
// The pixel is albedo * vLight + vAdd: light, highlight, emission and fog folded together.
// Without a texture the albedo is the material's colour, so the vertex works out the pixel's
// colour whole (vColor) and a pixel interpolates one colour instead of two.
#ifdef TEXTURED
out vec3 vLight;
out vec3 vAdd;
#else
out vec4 vColor;
vec3 vLight;
vec3 vAdd;
#endif
#if defined(TEXTURED) || defined(POINTS)
flat out vec4 vTint;
#endif
#ifdef POINTS
out float vClear;  // 1 - fog: how much of the point light shows through the fog
#endif
void main() {
    vec4 w = vec4(aPos, 1.0);
    vec3 n = normalize(aNormal);
#ifdef TEXTURED
    vUv = aUv * uUvXform.xy + uUvXform.zw;
#endif
#ifdef POINTS
    vWorld = w.xyz;
    vPixelLight = int(aLight);
    vNormal = n;
#endif
    vec3 toCam = uCamPos - w.xyz;
    float dist = length(toCam);
    vec3 shine = vec3(0.0);
    if (uUnlit) {
        vLight = vec3(1.0);
    } else {
        float d = dot(n, uSunDir);
        // Partly wrapped diffuse keeps the shaded side readable instead of flat.
        float diffuse = mix(max(d, 0.0), max((d + 0.35) / 1.35, 0.0), 0.35);
        vLight = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + uSunColor * diffuse;
        vec3 h = normalize(uSunDir + toCam / max(dist, 1e-4));
        shine = uSunColor * (pow(max(dot(n, h), 0.0), mix(6.0, 90.0, aShade.a)) * aShade.a * 0.5 * step(0.0, d));
        int pixel = int(aLight);
        for (int i = 0; i < uPointCount; ++i) {
            if (i == pixel) continue;
            vec3 L = uPointPos[i].xyz - w.xyz;
            float d2 = max(dot(L, L), 1e-6), inv = inversesqrt(d2);
            float att = clamp(1.0 - d2 * inv * uPointPos[i].w, 0.0, 1.0);
            vLight += uPointColor[i].rgb * (max(dot(n, L), 0.0) * inv * att * att);
        }
        // Soft shoulder: strong light saturates gently instead of clipping colours to white.
        vLight = vLight / (1.0 + max(vec3(0.0), vLight - 1.0) * 0.5);
    }
    float fog = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
    vLight *= 1.0 - fog;
    vAdd = (shine + aShade.rgb) * (1.0 - fog) + uFogColor * fog;
    // The tint (a struck figure's flash) replaces its share of everything the surface shows.
    vLight *= 1.0 - aTint.a;
    vAdd = mix(vAdd, aTint.rgb, aTint.a);
#ifdef POINTS
    vClear = (1.0 - fog) * (1.0 - aTint.a);
#endif
#ifndef TEXTURED
    vColor = vec4(aColor.rgb * vLight + vAdd, aColor.a);
#endif
#if defined(TEXTURED) || defined(POINTS)
    vTint = aColor;
#endif
    gl_Position = uViewProj * w;
}
)";

// Compiled in variants (TEXTURED, CUTOUT, POINTS defined or not): a uniform branch still costs
// both sides on a software rasterizer, and discard alone turns off its early depth test. What
// differs only per vertex (lit or not, point lights per vertex or none) is one program with a
// branch or a loop there, where they cost little: each program the software rasterizer compiles
// keeps about a megabyte.
const char* kMeshFs = R"(
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef POINTS
in vec3 vWorld;
in vec3 vNormal;
in float vClear;
flat in int vPixelLight;  // which of the frame's lights
uniform vec4 uPointPos[8];
uniform vec4 uPointColor[8];
#endif
#ifdef TEXTURED
in vec3 vLight;
in vec3 vAdd;
#else
in vec4 vColor;
#endif
#if defined(TEXTURED) || defined(POINTS)
flat in vec4 vTint;
#endif
out vec4 oColor;
void main() {
#if defined(TEXTURED) || defined(POINTS)
    vec4 albedo = vTint;
#else
    vec4 albedo = vec4(1.0, 1.0, 1.0, vColor.a);
#endif
#ifdef TEXTURED
    // Picture rows run top to bottom; mesh v runs bottom to top.
    albedo *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
#endif
#ifdef CUTOUT
    if (albedo.a < 0.004) discard;
#endif
#ifdef POINTS
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 L = uPointPos[vPixelLight].xyz - vWorld;
    float d2 = max(dot(L, L), 1e-6), inv = inversesqrt(d2);  // one root gives 1/d and d
    float att = clamp(1.0 - d2 * inv * uPointPos[vPixelLight].w, 0.0, 1.0);
    vec3 lamps = uPointColor[vPixelLight].rgb * (max(dot(N, L), 0.0) * inv * att * att);
    lamps *= vClear;
#else
    const vec3 lamps = vec3(0.0);
#endif
#ifdef TEXTURED
    oColor = vec4(albedo.rgb * (vLight + lamps) + vAdd, albedo.a);
#else
    oColor = vec4(vColor.rgb + albedo.rgb * lamps, albedo.a);
#endif
}
)";

// The sky: a dome around the camera with its gradient worked out per vertex, on the far plane.
const char* kSkyVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
    vec3 d = normalize(aPos);
    vec3 c = d.y > 0.0 ? mix(uHorizon, uSky, sqrt(d.y)) : mix(uHorizon, uGround, clamp(-d.y * 5.0, 0.0, 1.0));
    float s = max(dot(d, uSunDir), 0.0);
    c += uSunColor * (pow(s, 16.0) * 0.22 + pow(s, 3.0) * 0.05);
    vColor = c;
    vec4 p = uViewProj * vec4(uCamPos + d, 1.0);
    gl_Position = p.xyww;
}
)";

const char* kSkyFs = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// Soft round shadows under things that cast them: the cheap grounding of a mobile game, one
// instanced draw. The quad lies on the ground below each object's box and darkens what is there.
const char* kBlobVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;    // world metres
layout(location = 2) in vec2 aUv;     // -1..1 across the quad
layout(location = 3) in vec4 aColor;  // a: half the darkness of this shadow
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec2 uFog;
out vec2 vLocal;
out float vFade;
void main() {
    vec4 w = vec4(aPos, 1.0);
    vLocal = aUv;
    vFade = aColor.a * 2.0 * (1.0 - clamp((distance(uCamPos, w.xyz) - uFog.x) * uFog.y, 0.0, 1.0));
    gl_Position = uViewProj * w;
}
)";

const char* kBlobFs = R"(#version 330 core
in vec2 vLocal;
in float vFade;
uniform float uStrength;
out vec4 oColor;
void main() {
    float r2 = dot(vLocal, vLocal);
    oColor = vec4(0.0, 0.0, 0.0, (1.0 - smoothstep(0.1, 1.0, r2)) * uStrength * vFade);
}
)";

uint64_t drawCounter = 0;

inline Vec3 lower(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
inline Vec3 upper(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Metres from the camera to a box at its nearest point (a floor under the camera is as near
// as the camera is high).
inline float nearestOf(Vec3 mn, Vec3 mx, Vec3 camPos) {
    return Vec3{std::max({mn.x - camPos.x, 0.0f, camPos.x - mx.x}), std::max({mn.y - camPos.y, 0.0f, camPos.y - mx.y}),
                std::max({mn.z - camPos.z, 0.0f, camPos.z - mx.z})}
        .length();
}

// The mesh with the vertices that differ only in their texture position made one (the seam
// column, the rings of poles), in the order the triangles first use them: drawn without a
// texture it shades the same from fewer vertices (about half, at the coarsest levels).
Mesh welded(const Mesh& src, const std::string& name) {
    Mesh out;
    out.name = name;
    std::vector<uint32_t> remap(src.positions.size(), UINT32_MAX);
    for (uint32_t i : src.indices) {
        if (remap[i] == UINT32_MAX) {
            for (uint32_t j = 0; j < out.positions.size() && remap[i] == UINT32_MAX; ++j)
                if ((out.positions[j] - src.positions[i]).lengthSq() < 1e-10f && dot(out.normals[j], src.normals[i]) > 0.9999f) remap[i] = j;
            if (remap[i] == UINT32_MAX) {
                remap[i] = uint32_t(out.positions.size());
                out.positions.push_back(src.positions[i]);
                out.normals.push_back(src.normals[i]);
                out.uvs.push_back(src.uvs[i]);
            }
        }
        out.indices.push_back(remap[i]);
    }
    out.subMeshes = src.subMeshes;
    out.computeBounds();
    return out;
}

inline float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

inline uint32_t unorm8(float v) { return uint32_t(clamp01(v) * 255.0f + 0.5f); }
inline uint32_t pack(float r, float g, float b, float a) { return unorm8(r) | unorm8(g) << 8 | unorm8(b) << 16 | unorm8(a) << 24; }

}  // namespace

bool SceneDrawer::compile(int v, std::string& err) {
    std::string defs = "#version 330 core\n";
    if (v & kTextured) defs += "#define TEXTURED 1\n";
    if (v & kCutout) defs += "#define CUTOUT 1\n";
    if (v & kPoints) defs += "#define POINTS 1\n";
    std::string vs = defs + kMeshVs, fs = defs + kMeshFs;
    Program& p = programs_[v];
    p.id = glu::program(vs.c_str(), fs.c_str(), err);
    if (!p.id) return false;
    auto loc = [&](const char* n) { return gl::GetUniformLocation(p.id, n); };
    p.viewProj = loc("uViewProj");
    p.camPos = loc("uCamPos");
    p.uvXform = loc("uUvXform");
    p.tex = loc("uTex");
    p.sunDir = loc("uSunDir");
    p.sunColor = loc("uSunColor");
    p.ambSky = loc("uAmbSky");
    p.ambGround = loc("uAmbGround");
    p.pointCount = loc("uPointCount");
    p.pointPos = loc("uPointPos");
    p.pointColor = loc("uPointColor");
    p.fogColor = loc("uFogColor");
    p.fog = loc("uFog");
    p.unlit = loc("uUnlit");
    p.unlitSet = -1;
    return true;
}

bool SceneDrawer::init(std::string& err) {
    // The plain program now, so a broken driver shows at start; the rest on first use.
    if (!compile(kLit, err)) return false;
    skyProgram_ = glu::program(kSkyVs, kSkyFs, err);
    if (!skyProgram_) return false;
    auto loc = [&](const char* n) { return gl::GetUniformLocation(skyProgram_, n); };
    s_ = {loc("uViewProj"), loc("uCamPos"), loc("uSky"), loc("uHorizon"), loc("uGround"), loc("uSunDir"), loc("uSunColor")};
    blobProgram_ = glu::program(kBlobVs, kBlobFs, err);
    if (!blobProgram_) return false;
    b_ = {gl::GetUniformLocation(blobProgram_, "uViewProj"), gl::GetUniformLocation(blobProgram_, "uCamPos"),
          gl::GetUniformLocation(blobProgram_, "uFog"), gl::GetUniformLocation(blobProgram_, "uStrength")};
    blobs_.reserve(1024);
    groups_.reserve(128);
    parts_.reserve(4096);
    MeshBuilder dome("sky dome");
    dome.sphere(1.0f, 32, 16);
    dome_ = dome.finish();
    // Only the dome down to where its colour has become the ground's (a little below the
    // horizon): the rest of the screen is cleared to that colour, not rasterized again.
    std::vector<uint32_t> kept;
    for (size_t i = 0; i + 2 < dome_.indices.size(); i += 3) {
        const uint32_t* t = &dome_.indices[i];
        if (std::min({dome_.positions[t[0]].y, dome_.positions[t[1]].y, dome_.positions[t[2]].y}) > -0.39f) kept.insert(kept.end(), t, t + 3);
    }
    dome_.indices = std::move(kept);
    dome_.subMeshes = {SubMesh{0, uint32_t(dome_.indices.size())}};
    coarse_.clear();
    // Segments (and rings) per level: coarse, tiny, speck, dot.
    constexpr int kSegments[4] = {12, 8, 6, 4}, kSphereSegments[4] = {14, 8, 6, 4}, kSphereRings[4] = {9, 5, 4, 3},
                  kCapRings[4] = {4, 2, 2, 1};
    static const char* const kLevelNames[4] = {" (coarse)", " (tiny)", " (speck)", " (dot)"};
    for (const char* name : {"sphere", "capsule", "cylinder"}) {
        const Mesh* full = MeshLibrary::get(name);
        if (!full) continue;
        Coarse& c = coarse_.emplace_back();
        c.full = full;
        c.sphere = name[1] == 'p';
        for (int k = 0; k < 4; ++k) {
            MeshBuilder b(std::string(name) + kLevelNames[k]);
            if (c.sphere) b.sphere(0.5f, kSphereSegments[k], kSphereRings[k]);
            else if (name[1] == 'a') b.capsule(0.5f, 2.0f, kSegments[k], kCapRings[k]);
            else b.cylinder(0.5f, 2.0f, kSegments[k]);
            c.levels[k] = b.finish();
            c.plain[k] = welded(c.levels[k], c.levels[k].name + " (plain)");
        }
    }
    plane_ = MeshLibrary::get("plane");
    MeshBuilder fp("plane (fine)");
    fp.plane(10, 10, kFinePlaneCells);
    finePlane_ = fp.finish();
    gl::GenVertexArrays(1, &streamVao_);
    gl::GenBuffers(1, &streamVbo_);
    gl::GenBuffers(1, &streamIbo_);
    gl::BindVertexArray(streamVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    const GLsizei stride = sizeof(Vertex);
    for (GLuint a = 0; a < 7; ++a) gl::EnableVertexAttribArray(a);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    gl::VertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, tint)));
    gl::VertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, shade)));
    gl::VertexAttribPointer(6, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, light)));
    gl::BindVertexArray(0);
    instances_.reserve(kInstanceFloats * 2048);
    looks_.reserve(256);
    verts_.reserve(1 << 16);
    indices_.reserve(1 << 17);
    opaque_.reserve(4096);
    blended_.reserve(512);
    batches_.reserve(1024);
    blendedBatches_.reserve(512);
    points_.reserve(64);
    return true;
}

int SceneDrawer::variantOf(const Material& m, bool textured, bool lamps, bool large) {
    int v = 0;
    if (m.shader == ShaderKind::Lit || m.shader == ShaderKind::Transparent) v |= kLit | (lamps ? (large ? kVertexPoints : kPoints) : 0);
    if (textured) v |= kTextured;
    // Blended textured surfaces skip fully clear texels. Without a texture the alpha is the
    // material's: blended (no depth written) below 1/255 it changes no pixel by more than a
    // step of 255, so it needs no program of its own (each kept costs about a megabyte).
    if (m.blended() && textured) v |= kCutout;
    return v;
}

void SceneDrawer::prepareFrame(Camera& cam, const Mat4& vp, RenderStats& stats) {
    look_ = RenderSettings::current();
    Vec3 camPos = cam.transform().position();

    // The sun: the brightest directional light. It shines along its object's forward.
    const Light* sun = nullptr;
    for (const Light* l : Light::enabledLights())
        if (l->type == LightType::Directional && (!sun || l->intensity * luminance(l->color) > sun->intensity * luminance(sun->color)))
            sun = l;
    sunDir_ = sun ? (-sun->transform().forward()).normalized() : Vec3{0.3f, 0.8f, 0.2f}.normalized();
    sunColor_ = sun ? Vec3{sun->color.r, sun->color.g, sun->color.b} * sun->intensity : Vec3{};

    // Point lights: those that reach into the view, nearest the camera first, at most 8.
    Frustum fr = Frustum::fromMatrix(vp);
    points_.clear();
    for (const Light* l : Light::enabledLights()) {
        if (l->type != LightType::Point || l->intensity <= 0 || l->range <= 0) continue;
        Vec3 p = l->transform().position();
        if (!fr.intersectsSphere(p, l->range)) continue;
        points_.push_back({(p - camPos).lengthSq(), l});
    }
    std::sort(points_.begin(), points_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    pointCount_ = std::min<int>(kMaxPointLights, int(points_.size()));
    for (int i = 0; i < pointCount_; ++i) {
        const Light* l = static_cast<const Light*>(points_[size_t(i)].second);
        Vec3 p = l->transform().position();
        float* pp = &pointPos_[i * 4];
        float* pc = &pointColor_[i * 4];
        pp[0] = p.x; pp[1] = p.y; pp[2] = p.z; pp[3] = l->range;
        pc[0] = l->color.r * l->intensity; pc[1] = l->color.g * l->intensity; pc[2] = l->color.b * l->intensity; pc[3] = 1;
    }
    stats.pointLights = pointCount_;
    camPos_ = camPos;
    viewProj_ = vp;
    for (bool& b : programReady_) b = false;
}

SceneDrawer::Program& SceneDrawer::useProgram(int variant) {
    // Unlit variants draw with the lit program, its light switched off; lit ones with per-vertex
    // lamps or none with one program, given no lamps.
    const bool unlit = !(variant & kLit);
    int v = (variant | kLit) & ~kVertexPoints;
    if (!programs_[v].id && !programs_[v].failed) {
        std::string err;
        if (!compile(v, err)) {
            programs_[v].failed = true;
            Log::error("shader variant " + std::to_string(v) + ": " + err);
        }
    }
    if (!programs_[v].id) v = kLit;  // a variant the driver refused: the plain one, compiled at start
    Program& p = programs_[v];
    gl::UseProgram(p.id);
    if (p.unlitSet != int(unlit)) {
        p.unlitSet = int(unlit);
        gl::Uniform1i(p.unlit, unlit ? 1 : 0);
    }
    if (!programReady_[v]) setFrameUniforms(p);
    programReady_[v] = true;
    if (!(variant & (kPoints | kVertexPoints))) setLamps(p, 0);
    return p;
}

void SceneDrawer::setFrameUniforms(Program& p) {
    // Frame-wide uniforms, set the first time a program is used this frame.
    gl::UniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj_.m);
    gl::Uniform3f(p.camPos, camPos_.x, camPos_.y, camPos_.z);
    gl::Uniform3f(p.sunDir, sunDir_.x, sunDir_.y, sunDir_.z);
    gl::Uniform3f(p.sunColor, sunColor_.x, sunColor_.y, sunColor_.z);
    gl::Uniform3f(p.ambSky, look_.ambientColor.r, look_.ambientColor.g, look_.ambientColor.b);
    gl::Uniform3f(p.ambGround, look_.groundColor.r, look_.groundColor.g, look_.groundColor.b);
    Color fc = look_.fog ? look_.fogColor : Color{};
    float fogSpan = std::max(0.01f, look_.fogEnd - look_.fogStart);
    gl::Uniform3f(p.fogColor, fc.r, fc.g, fc.b);
    gl::Uniform2f(p.fog, look_.fog ? look_.fogStart : 1e30f, look_.fog ? 1.0f / fogSpan : 0.0f);
    gl::Uniform1i(p.tex, 0);
    // The frame's point lights, in their order: which one a part takes per pixel goes with its vertices.
    float pos[kMaxPointLights * 4], col[kMaxPointLights * 4];
    for (int i = 0; i < pointCount_; ++i) {
        std::copy(&pointPos_[i * 4], &pointPos_[i * 4 + 3], &pos[i * 4]);
        pos[i * 4 + 3] = 1.0f / pointPos_[i * 4 + 3];  // shaders take 1 / range
        std::copy(&pointColor_[i * 4], &pointColor_[i * 4 + 4], &col[i * 4]);
    }
    if (pointCount_) {
        gl::Uniform4fv(p.pointPos, pointCount_, pos);
        gl::Uniform4fv(p.pointColor, pointCount_, col);
    }
    p.lamps = -1;
}

void SceneDrawer::setLamps(Program& p, uint16_t lamps) {
    // Only the vertex stage reads the count: changing it keeps the rasterizer's shading state.
    const int count = lamps & 0xffu ? pointCount_ : 0;
    if (p.lamps == count) return;
    p.lamps = count;
    gl::Uniform1i(p.pointCount, count);
}

void SceneDrawer::drawSky(Camera& cam) {
    const SceneLook& look = look_;
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    gl::DepthFunc(GL_LEQUAL);
    gl::UseProgram(skyProgram_);
    gl::UniformMatrix4fv(s_.viewProj, 1, GL_FALSE, viewProj_.m);
    gl::Uniform3f(s_.camPos, camPos_.x, camPos_.y, camPos_.z);
    gl::Uniform3f(s_.sky, look.skyColor.r, look.skyColor.g, look.skyColor.b);
    gl::Uniform3f(s_.horizon, look.horizonColor.r, look.horizonColor.g, look.horizonColor.b);
    Color g = look.groundColor, h = look.horizonColor;
    gl::Uniform3f(s_.ground, (g.r + h.r) * 0.5f, (g.g + h.g) * 0.5f, (g.b + h.b) * 0.5f);
    gl::Uniform3f(s_.sunDir, sunDir_.x, sunDir_.y, sunDir_.z);
    gl::Uniform3f(s_.sunColor, sunColor_.x, sunColor_.y, sunColor_.z);
    const glu::GpuMesh& dome = glu::mesh(dome_);
    gl::BindVertexArray(dome.vao);
    gl::DrawElements(GL_TRIANGLE_STRIP, GLsizei(dome.strip.size()), GL_UNSIGNED_INT, nullptr);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    (void)cam;
}

void SceneDrawer::draw(Camera* cam, int width, int height, RenderStats& stats) {
    clearTarget(cam, width, height);
    if (!cam) return;

    // The mirror from the camera's +z forward to GL's -z flips the winding: fronts are clockwise.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);

    const Mat4 proj = cam->projectionMatrix(float(width) / float(height));
    Mat4 vp = proj * cam->viewMatrix();
    const float pixelsPerSlope = proj.m[5] * float(height) * 0.5f;  // screen pixels of 1 m seen from 1 m
    prepareFrame(*cam, vp, stats);
    gather(Frustum::fromMatrix(vp), cam->transform().position(), cam->transform().forward(), pixelsPerSlope, stats);
    sortRuns();
    writeStreams();
    drawOpaque(stats);
    drawBlobs(stats);
    if (cam->clearFlags == CameraClear::Skybox) drawSky(*cam);
    drawBlended(stats);
    drawParticles(*cam, stats);
    gl::Enable(GL_CULL_FACE);
    gl::BindVertexArray(0);
}

void SceneDrawer::clearTarget(const Camera* cam, int width, int height) {
    gl::Viewport(0, 0, width, height);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
    Color clear = cam ? cam->clearColor : Color{0, 0, 0, 1};
    if (cam && cam->clearFlags == CameraClear::Skybox) {  // below the dome's rim: its ground colour
        const SceneLook look = RenderSettings::current();
        clear = {(look.groundColor.r + look.horizonColor.r) * 0.5f, (look.groundColor.g + look.horizonColor.g) * 0.5f,
                 (look.groundColor.b + look.horizonColor.b) * 0.5f, 1};
    }
    gl::ClearColor(clear.r, clear.g, clear.b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneDrawer::gather(const Frustum& fr, Vec3 camPos, Vec3 camFwd, float pixelsPerSlope, RenderStats& stats) {
    instances_.clear();
    blobs_.clear();
    groups_.clear();
    frameStamp_ = ++drawCounter;  // shared by every drawer, so a group never sees a stale stamp
    opaque_.clear();
    blended_.clear();
    looks_.clear();
    // Each renderer's pose and box, and each figure's box (what a BlobShadow groups)...
    parts_.clear();
    const std::vector<MeshRenderer*>& renderers = MeshRenderer::enabledRenderers();
    for (size_t i = 0; i < renderers.size(); ++i) {
        MeshRenderer* r = renderers[i];
        // Renderers lie all over the heap: the next ones, their transforms and material lists
        // are asked for ahead.
        if (i + 8 < renderers.size()) __builtin_prefetch(renderers[i + 8]), __builtin_prefetch(&renderers[i + 8]->mesh);
        if (i + 4 < renderers.size()) {
            const MeshRenderer* ahead = renderers[i + 4];
            const char* t = reinterpret_cast<const char*>(&ahead->gameObject().transform());
            __builtin_prefetch(t), __builtin_prefetch(t + 64), __builtin_prefetch(t + 128);
            __builtin_prefetch(ahead->materials.data());
        }
        const Mesh* mesh = r->meshData();
        if (!mesh || mesh->indices.empty()) continue;
        Part& p = parts_.emplace_back();
        p.r = r;
        p.mesh = mesh;
        p.material = r->sharedMaterial(0);
        p.m = r->transform().localToWorld();
        transformBox(p.m, mesh->boundsMin, mesh->boundsMax, p.mn, p.mx);
        p.group = -1;
        if (BlobShadow* g = BlobShadow::of(*r)) {
            if (g->frame != frameStamp_) {
                g->frame = frameStamp_;
                g->slot = int(groups_.size());
                Group& gr = groups_.emplace_back();
                gr.figure = g;
                gr.mn = p.mn, gr.mx = p.mx;
            } else {
                Group& gr = groups_[size_t(g->slot)];
                gr.mn = lower(gr.mn, p.mn), gr.mx = upper(gr.mx, p.mx);
            }
            p.group = g->slot;
        }
    }
    // ...then each figure's level of detail, once for all its parts...
    for (Group& g : groups_) pickLevel(g, fr, camPos, camFwd, pixelsPerSlope);
    // ...and what is drawn.
    for (const Part& p : parts_) {
        Group* g = p.group < 0 ? nullptr : &groups_[size_t(p.group)];
        if (g && (g->culled || (g->smallest > 0 && largestFace(p) < g->smallest))) {
            stats.culled += int(p.mesh->subMeshes.size());
            continue;
        }
        gatherOne(p, g, fr, camPos, camFwd, pixelsPerSlope, stats);
    }
    for (const Group& g : groups_)
        if (g.casts) addBlob(g.shadowMn, g.shadowMx, g.figure->scale, g.figure->strength);
    stats.visible += int(opaque_.size() + blended_.size());
}

void SceneDrawer::pickLevel(Group& g, const Frustum& fr, Vec3 camPos, Vec3 camFwd, float pixelsPerSlope) {
    g.culled = !fr.intersectsBox(g.mn, g.mx);
    // Its size on screen, from its longest side (a standing figure's height) at its box's
    // distance, picks one level for all its parts; a figure comes back to a finer level only
    // well above where it left it, so one walking at the edge does not flicker.
    const float longest = std::max({g.mx.x - g.mn.x, g.mx.y - g.mn.y, g.mx.z - g.mn.z});
    const float sizePx = longest * pixelsPerSlope / std::max({nearestOf(g.mn, g.mx, camPos), dot((g.mn + g.mx) * 0.5f - camPos, camFwd), 1e-3f});
    int level = std::clamp(g.figure->lod, 0, kFigureLevels - 1);
    while (level + 1 < kFigureLevels && sizePx < kFigureBelow[level]) ++level;
    while (level > 0 && sizePx > kFigureBelow[level - 1] * kFigureHysteresis) --level;
    g.figure->lod = level;
    g.level = level;
    // Small parts (eyes, buckles) go first: against the figure's size they would cover a
    // pixel or two.
    g.smallest = kDetailArea[level] * longest * longest;  // square metres
    g.casts = false;
}

float SceneDrawer::largestFace(const Part& p) {
    const Vec3 e = p.mesh->boundsMax - p.mesh->boundsMin;
    const float* m = p.m.m;
    const float x = Vec3{m[0], m[1], m[2]}.length() * e.x, y = Vec3{m[4], m[5], m[6]}.length() * e.y,
                z = Vec3{m[8], m[9], m[10]}.length() * e.z;
    return std::max({x * y, y * z, x * z});
}

void SceneDrawer::gatherOne(const Part& p, Group* figure, const Frustum& fr, Vec3 camPos, Vec3 camFwd, float pixelsPerSlope,
                            RenderStats& stats) {
    MeshRenderer& r = *p.r;
    const Mesh* mesh = p.mesh;
    const Mat4& m = p.m;
    const Vec3 mn = p.mn, mx = p.mx;
    if (!fr.intersectsBox(mn, mx)) {
        stats.culled += int(mesh->subMeshes.size());
        return;
    }
    // How far the box is from the camera at its nearest point: of floors laid over one another
    // the top one comes first.
    const float depth = dot((mn + mx) * 0.5f - camPos, camFwd), nearest = nearestOf(mn, mx, camPos);
    const float distance = std::max({nearest, depth, 1e-3f});
    // Its size on screen: what covers no pixel (an eye across the yard) is not drawn, and round
    // primitives small on screen are drawn with fewer segments.
    const float radiusPx = (mx - mn).length() * 0.5f * pixelsPerSlope / distance;
    if (radiusPx < kHiddenBelow) {
        stats.culled += int(mesh->subMeshes.size());
        return;
    }
    mesh = coarseOf(mesh, m, pixelsPerSlope, distance, figure ? figure->level : 0, !p.material->mainTexture);
    const uint32_t inst = addInstance(m, r.tint);
    // Floors cover most of the screen and hide nothing standing on them: drawn last, their
    // pixels under people, walls and props fail the depth test before any shading.
    const bool floor = mx.y - mn.y < 0.05f && std::max(mx.x - mn.x, mx.z - mn.z) > 2.0f;
    bool large = false;
    const uint16_t lamps = pickLamps(m, mn, mx, floor, mesh, large);
    if (r.castShadows) addShadow(figure, mn, mx);
    for (uint32_t s = 0; s < mesh->subMeshes.size(); ++s) {
        const Material* mat = s ? r.sharedMaterial(s) : p.material;
        GLuint tex = mat->mainTexture ? glu::texture(*mat->mainTexture.get()) : 0;
        int variant = variantOf(*mat, tex != 0, lamps != 0, large);
        Item it{mat, mesh, s, inst, tex, variant, lookOf(*mat, tex != 0), variant & (kPoints | kVertexPoints) ? lamps : uint16_t(0), depth, nearest, floor};
        (mat->blended() ? blended_ : opaque_).push_back(it);
    }
}

const Mesh* SceneDrawer::coarseOf(const Mesh* mesh, const Mat4& m, float pixelsPerSlope, float distance, int coarser, bool plain) const {
    for (const Coarse& c : coarse_)
        if (mesh == c.full) {
            // Facets show round the silhouette: what counts is the round section's radius
            // (a limb's thickness, not its length), from the model's x and z axes (y too for
            // a sphere), against the box centre's distance.
            const float sx = Vec3{m.m[0], m.m[1], m.m[2]}.length(), sz = Vec3{m.m[8], m.m[9], m.m[10]}.length();
            float round = std::max(sx, sz);
            if (c.sphere) round = std::max(round, Vec3{m.m[4], m.m[5], m.m[6]}.length());
            const float roundPx = 0.5f * round * pixelsPerSlope / distance;
            int k = -1;  // the full mesh
            while (k < 3 && roundPx < kLevelBelow[k + 1]) ++k;
            k = std::min(3, k + coarser);
            return k < 0 ? mesh : plain ? &c.plain[k] : &c.levels[k];
        }
    return mesh;
}

uint32_t SceneDrawer::addInstance(const Mat4& m, const Color& tint) {
    uint32_t inst = uint32_t(instances_.size() / kInstanceFloats);
    instances_.insert(instances_.end(), m.m, m.m + 16);
    // Normal matrix: inverse transpose of the upper 3x3, so scaled objects keep true normals;
    // it is the cofactor matrix over the determinant (a flattened part keeps the cofactors).
    auto at = [&](int row, int col) { return m.m[col * 4 + row]; };
    const float c00 = at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1), c01 = at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2),
                c02 = at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0), c10 = at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2),
                c11 = at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0), c12 = at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1),
                c20 = at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1), c21 = at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2),
                c22 = at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0);
    const float det = at(0, 0) * c00 + at(0, 1) * c01 + at(0, 2) * c02;
    const float k = std::fabs(det) > 1e-12f ? 1.0f / det : 1.0f;
    instances_.insert(instances_.end(), {c00 * k, c10 * k, c20 * k, c01 * k, c11 * k, c21 * k, c02 * k, c12 * k, c22 * k});
    instances_.insert(instances_.end(), {tint.r, tint.g, tint.b, clamp01(tint.a)});
    return inst;
}

uint16_t SceneDrawer::pickLamps(const Mat4& m, Vec3 mn, Vec3 mx, bool floor, const Mesh*& mesh, bool& large) {
    uint16_t lamps = 0;  // the point lights that reach this box: only they are added
    float strength[kMaxPointLights] = {};  // of each reaching light at the box's nearest point
    // Point lights per vertex where that looks the same: the box spans more than three times
    // some reaching light's range, or the mesh is cut finely against every reaching light
    // (a tessellated floor: its vertices sample the light's falloff closely enough).
    large = false;
    float span = std::max({mx.x - mn.x, mx.y - mn.y, mx.z - mn.z});
    const Vec3 e = glu::shape(*mesh).edge;
    const float edge = (std::fabs(m.m[0]) + std::fabs(m.m[1]) + std::fabs(m.m[2])) * e.x +
                       (std::fabs(m.m[4]) + std::fabs(m.m[5]) + std::fabs(m.m[6])) * e.y +
                       (std::fabs(m.m[8]) + std::fabs(m.m[9]) + std::fabs(m.m[10])) * e.z;  // world metres, at most
    bool fine = true;
    for (int i = 0; i < pointCount_; ++i) {
        const float* p = &pointPos_[i * 4];
        float dx = std::max({mn.x - p[0], 0.0f, p[0] - mx.x}), dy = std::max({mn.y - p[1], 0.0f, p[1] - mx.y}),
              dz = std::max({mn.z - p[2], 0.0f, p[2] - mx.z});
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < p[3] * p[3]) {
            lamps |= uint16_t(1u << i);
            const float att = 1 - std::sqrt(d2) / p[3];
            const float* c = &pointColor_[i * 4];
            strength[i] = (0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]) * att * att;
            large |= span > 6 * p[3];
            fine &= edge * kVertexLightEdge <= p[3];
        }
    }
    if (lamps && !fine && floor && mesh == plane_ && plane_) {
        // The finer plane spans the same square: its edges are the usual ones' fraction.
        const float fineEdge = edge * glu::shape(finePlane_).edge.x / std::max(1e-6f, e.x);
        bool allFine = true;
        for (int i = 0; i < pointCount_; ++i)
            if (lamps & (1u << i)) allFine &= fineEdge * kVertexLightEdge <= pointPos_[i * 4 + 3];
        if (allFine) mesh = &finePlane_, fine = true;
    }
    large |= fine && lamps;
    if (lamps && !large)
        for (int k = 0; k < kPixelLights; ++k) {
            int best = -1;
            for (int i = 0; i < pointCount_; ++i)
                if ((lamps & (1u << i)) && !(lamps & (1u << (8 + i))) && (best < 0 || strength[i] > strength[best])) best = i;
            if (best < 0) break;
            lamps |= uint16_t(1u << (8 + best));
        }
    // Per vertex every point light of the frame is added, not only those reaching the box:
    // the others add nothing there, and parts lit alike then share one set and one draw.
    if (lamps) lamps = uint16_t((lamps & 0xff00u) | ((1u << pointCount_) - 1));
    return lamps;
}

void SceneDrawer::addShadow(Group* g, Vec3 mn, Vec3 mx) {
    if (g) {  // parts of one figure: their boxes join, one shadow goes under the whole
        g->shadowMn = g->casts ? lower(g->shadowMn, mn) : mn;
        g->shadowMx = g->casts ? upper(g->shadowMx, mx) : mx;
        g->casts = true;
    } else {
        addBlob(mn, mx, 1, 1);
    }
}

void SceneDrawer::sortRuns() {
    // Opaque: grouped so each run shaded alike (program, lights, look, texture) is one draw, its
    // parts near to far so the depth test rejects hidden pixels before shading...
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.variant != b.variant) return a.variant < b.variant;
        if ((a.lamps & 0xffu) != (b.lamps & 0xffu)) return (a.lamps & 0xffu) < (b.lamps & 0xffu);
        if (a.look != b.look) return a.look < b.look;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.floor != b.floor) return b.floor;
        return a.depth < b.depth;
    });
    batches_.clear();
    for (uint32_t i = 0; i < opaque_.size();) {
        const Item& f = opaque_[i];
        uint32_t j = i + 1;
        float nearest = f.nearest;
        while (j < opaque_.size() && opaque_[j].variant == f.variant && (opaque_[j].lamps & 0xffu) == (f.lamps & 0xffu) && opaque_[j].look == f.look &&
               opaque_[j].texture == f.texture && opaque_[j].floor == f.floor)
            nearest = std::min(nearest, opaque_[j++].nearest);
        batches_.push_back({i, j - i, 0, 0, 0, nearest, f.floor});
        i = j;
    }
    // ...and the runs drawn nearest first.
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        return a.floor != b.floor ? b.floor : a.nearest < b.nearest;  // of floors laid over one another the top one first
    });
    // Blended: far to near, so what is behind shows through.
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void SceneDrawer::writeStreams() {
    // Every vertex in world space, in draw order, uploaded once for the frame.
    verts_.clear();
    indices_.clear();
    writeBlobs();
    for (Batch& b : batches_) {
        b.firstIndex = uint32_t(indices_.size());
        b.triangles = 0;
        for (uint32_t k = 0; k < b.count; ++k) b.triangles += write(opaque_[b.first + k], b.firstIndex);
        b.indexCount = uint32_t(indices_.size()) - b.firstIndex;
    }
    blendedBatches_.clear();
    for (uint32_t i = 0; i < blended_.size(); ++i) {
        const uint32_t first = uint32_t(indices_.size());
        const uint32_t triangles = write(blended_[i], first);
        blendedBatches_.push_back({i, 1, first, uint32_t(indices_.size()) - first, triangles, blended_[i].nearest, false});
    }
    upload();
}

void SceneDrawer::drawOpaque(RenderStats& stats) {
    state_ = {};
    gl::BindVertexArray(streamVao_);
    // A software rasterizer starts on what it has been given at a flush: its threads shade the
    // first triangles while this one works out the vertices of the next.
    uint32_t unflushed = 0;
    for (const Batch& b : batches_) {
        drawBatch(opaque_[b.first], b, stats);
        unflushed += b.triangles;
        if (unflushed >= kFlushTriangles) gl::Flush(), unflushed = 0;
    }
}

void SceneDrawer::drawBlended(RenderStats& stats) {
    state_ = {};
    if (blended_.empty()) return;
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    gl::BindVertexArray(streamVao_);  // the sky drew from its own
    for (const Batch& b : blendedBatches_) drawBatch(blended_[b.first], b, stats);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

void SceneDrawer::drawParticles(Camera& cam, RenderStats& stats) {
    // The particle program is made when the first particle shows: most scenes never have one,
    // and a program kept by the software rasterizer costs about a megabyte.
    if (particlesReady_ == 0) {
        bool any = false;
        for (const ParticleSystem* ps : ParticleSystem::enabledSystems()) any = any || ps->particleCount() > 0;
        if (any) {
            std::string err;
            particlesReady_ = particles_.init(err) ? 1 : -1;
            if (particlesReady_ < 0) Log::error("particles are not drawn: " + err);
        }
    }
    if (particlesReady_ > 0) particles_.draw(viewProj_, cam.transform().right(), cam.transform().up(), stats.drawCalls);
}

void SceneDrawer::addBlob(Vec3 mn, Vec3 mx, float scale, float strength) {
    float sx = (mx.x - mn.x) * 1.5f * scale, sz = (mx.z - mn.z) * 1.5f * scale;  // a soft rim beyond the base
    // Flat things (floors, decals) and huge ones (buildings, terrain) cast none.
    if (mx.y - mn.y < 0.05f || sx > 20 || sz > 20 || sx <= 0 || sz <= 0) return;
    // Pushed away from the sun by part of the object's height, at most half its size, so a
    // shadow shows beside what casts it.
    float h = (mx.y - mn.y) * 0.35f / std::max(0.35f, sunDir_.y), cap = 0.5f * std::max(sx, sz);
    float ox = -sunDir_.x * h, oz = -sunDir_.z * h, len = std::sqrt(ox * ox + oz * oz);
    if (len > cap) { ox *= cap / len; oz *= cap / len; }
    // The quad faces -z; turned +90 degrees about x it faces up, its y becoming world z.
    Mat4 m = Mat4::trs({(mn.x + mx.x) * 0.5f + ox, mn.y + 0.01f, (mn.z + mx.z) * 0.5f + oz}, Quat::angleAxis(90, {1, 0, 0}), {sx, sz, 1});
    blobs_.push_back({m, clamp(strength, 0.0f, 2.0f)});
}

void SceneDrawer::writeBlobs() {
    blobFirst_ = uint32_t(indices_.size());
    const Mesh* quad = MeshLibrary::get("quad");
    if (quad && quad->positions.size() == 4 && quad->indices.size() == 6) {
        const glu::GpuMesh& g = glu::shape(*quad);
        for (const Blob& b : blobs_) {
            const uint32_t base = uint32_t(verts_.size());
            for (int k = 0; k < 4; ++k) {
                const Vec3 q = quad->positions[size_t(k)];
                const Vec3 p = b.m.transformPoint(q);
                Vertex& v = verts_.emplace_back();
                v.pos[0] = p.x, v.pos[1] = p.y, v.pos[2] = p.z;
                v.normal[0] = 0, v.normal[1] = 1, v.normal[2] = 0;
                v.uv[0] = q.x * 2, v.uv[1] = q.y * 2;
                v.color = pack(0, 0, 0, b.dark * 0.5f);
                v.tint = v.shade = 0;
                v.light = kNoLight;
            }
            glu::joinStrip(indices_, blobFirst_, g.strip.data(), g.strip.size(), base);
        }
    }
    blobCount_ = uint32_t(indices_.size()) - blobFirst_;
}

uint32_t SceneDrawer::write(const Item& it, size_t first) {
    const Mesh& mesh = *it.mesh;
    const glu::GpuMesh& g = glu::shape(mesh);
    const std::array<uint32_t, 2> span = g.subVertices[it.subMesh];
    const uint32_t lo = span[0], hi = span[1];
    if (lo >= hi) return 0;
    const float* m = &instances_[size_t(it.instance) * kInstanceFloats];
    const float* nm = m + 16;  // the normal matrix, by columns
    const Color& c = it.material->color;
    const Color& e = it.material->emission;
    const uint32_t color = pack(c.r, c.g, c.b, c.a), tint = pack(m[25], m[26], m[27], m[28]),
                   shade = pack(e.r, e.g, e.b, it.material->smoothness),
                   light = it.variant & kPoints && it.lamps >> 8 ? uint32_t(std::countr_zero(unsigned(it.lamps >> 8))) : kNoLight;
    const size_t base = verts_.size();
    verts_.resize(base + (hi - lo));
    Vertex* out = verts_.data() + base;
    const bool whole = mesh.normals.size() >= hi && mesh.uvs.size() >= hi;
    for (uint32_t i = lo; i < hi; ++i, ++out) {
        const Vec3 p = mesh.positions[i];
        const Vec3 n = whole || i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        const Vec2 uv = whole || i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{0, 0};
        out->pos[0] = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        out->pos[1] = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        out->pos[2] = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        out->normal[0] = nm[0] * n.x + nm[3] * n.y + nm[6] * n.z;
        out->normal[1] = nm[1] * n.x + nm[4] * n.y + nm[7] * n.z;
        out->normal[2] = nm[2] * n.x + nm[5] * n.y + nm[8] * n.z;
        out->uv[0] = uv.x, out->uv[1] = uv.y;
        out->color = color;
        out->tint = tint;
        out->shade = shade;
        out->light = light;
    }
    const std::array<uint32_t, 2> strip = g.subStrips[it.subMesh];
    glu::joinStrip(indices_, first, g.strip.data() + strip[0], strip[1], uint32_t(base) - lo);
    return mesh.subMeshes[it.subMesh].indexCount / 3;
}

void SceneDrawer::upload() {
    // Grown when a frame needs more, else written over: last frame's drawing has finished by
    // now (the frame was read back or presented), so nothing waits and nothing is allocated.
    auto put = [](GLenum target, GLuint buffer, size_t bytes, const void* data, size_t& capacity) {
        gl::BindBuffer(target, buffer);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            gl::BufferData(target, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes) gl::BufferSubData(target, 0, GLsizeiptr(bytes), data);
    };
    gl::BindVertexArray(streamVao_);  // the element buffer is the vertex array's
    put(GL_ARRAY_BUFFER, streamVbo_, verts_.size() * sizeof(Vertex), verts_.data(), vboCapacity_);
    put(GL_ELEMENT_ARRAY_BUFFER, streamIbo_, indices_.size() * sizeof(uint32_t), indices_.data(), iboCapacity_);
}

void SceneDrawer::drawBlobs(RenderStats& stats) {
    if (!blobCount_) return;
    gl::UseProgram(blobProgram_);
    gl::UniformMatrix4fv(b_.viewProj, 1, GL_FALSE, viewProj_.m);
    gl::Uniform3f(b_.camPos, camPos_.x, camPos_.y, camPos_.z);
    float fogSpan = std::max(0.01f, look_.fogEnd - look_.fogStart);
    gl::Uniform2f(b_.fog, look_.fog ? look_.fogStart : 1e30f, look_.fog ? 1.0f / fogSpan : 0.0f);
    gl::Uniform1f(b_.strength, 0.45f);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // darken what is below
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    // Pulled towards the camera in depth: a shadow on a floor that lies a hair above the object's
    // base (a yard laid over the ground) must not flicker with it.
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-2.0f, -8.0f);
    gl::BindVertexArray(streamVao_);
    gl::DrawElements(GL_TRIANGLE_STRIP, GLsizei(blobCount_), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(blobFirst_) * sizeof(uint32_t)));
    stats.drawCalls++;
    stats.shadows = int(blobs_.size());
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_CULL_FACE);
}

uint16_t SceneDrawer::lookOf(const Material& m, bool textured) {
    const bool sprite = m.shader == ShaderKind::Sprite;
    for (size_t i = 0; i < looks_.size(); ++i) {
        const Material& o = *looks_[i];
        if (&o == &m || ((o.shader == ShaderKind::Sprite) == sprite &&
                         (!textured || (o.textureScale.x == m.textureScale.x && o.textureScale.y == m.textureScale.y &&
                                        o.textureOffset.x == m.textureOffset.x && o.textureOffset.y == m.textureOffset.y))))
            return uint16_t(i);
    }
    looks_.push_back(&m);
    return uint16_t(looks_.size() - 1);
}

void SceneDrawer::drawBatch(const Item& it, const Batch& b, RenderStats& stats) {
    const Material& m = *it.material;
    if (it.variant != state_.variant) {
        state_.variant = it.variant;
        state_.look = -1;
        state_.program = &useProgram(it.variant);
    }
    Program& p = *state_.program;
    if (it.variant & (kPoints | kVertexPoints)) setLamps(p, it.lamps);
    if (it.look != state_.look) {
        state_.look = it.look;
        gl::Uniform4f(p.uvXform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        int wantCull = m.shader == ShaderKind::Sprite ? 0 : 1;  // sprites show both faces
        if (wantCull != state_.cull) {
            state_.cull = wantCull;
            if (wantCull) gl::Enable(GL_CULL_FACE);
            else gl::Disable(GL_CULL_FACE);
        }
    }
    if (it.texture && it.texture != state_.texture) {
        state_.texture = it.texture;
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, it.texture);
    }
    if (!b.indexCount) return;
    gl::DrawElements(GL_TRIANGLE_STRIP, GLsizei(b.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
    stats.drawCalls++;
    stats.triangles += int(b.triangles);
}

}  // namespace rt
