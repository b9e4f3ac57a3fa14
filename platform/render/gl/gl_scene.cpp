// Scene drawing: culling, sorting into batches, instancing, lights and fog.
#include "platform/render/gl/gl_scene.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace rt {

namespace {

constexpr int kInstanceFloats = 25;  // mat4 model + mat3 normal
constexpr int kMaxPointLights = 8;

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec3 aN0;
layout(location = 8) in vec3 aN1;
layout(location = 9) in vec3 aN2;
uniform mat4 uViewProj;
uniform vec4 uUvXform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(aN0, aN1, aN2) * aNormal;
    vUv = aUv * uUvXform.xy + uUvXform.zw;
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmooth;
uniform int uLit;
uniform int uHasTex;
uniform sampler2D uTex;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec4 uPointColor[8];
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 oColor;
void main() {
    vec4 albedo = uColor;
    // Picture rows run top to bottom; mesh v runs bottom to top.
    if (uHasTex == 1) albedo *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
    if (albedo.a < 0.004) discard;
    vec3 c = albedo.rgb;
    vec3 toCam = uCamPos - vWorld;
    float dist = length(toCam);
    if (uLit == 1) {
        vec3 N = normalize(vNormal);
        if (!gl_FrontFacing) N = -N;
        vec3 V = toCam / max(dist, 1e-4);
        float shin = mix(6.0, 90.0, uSmooth);
        float ndl = max(dot(N, uSunDir), 0.0);
        // Wrapped diffuse keeps the shaded side readable instead of flat black.
        float wrap = max((dot(N, uSunDir) + 0.35) / 1.35, 0.0);
        vec3 light = mix(uAmbGround, uAmbSky, N.y * 0.5 + 0.5) + uSunColor * mix(ndl, wrap, 0.35);
        vec3 spec = uSunColor * pow(max(dot(N, normalize(uSunDir + V)), 0.0), shin) * uSmooth * 0.5 * ndl;
        for (int i = 0; i < uPointCount; ++i) {
            vec3 L = uPointPos[i].xyz - vWorld;
            float d = length(L);
            L /= max(d, 1e-4);
            float att = clamp(1.0 - d / uPointPos[i].w, 0.0, 1.0);
            att *= att;
            float nl = max(dot(N, L), 0.0);
            light += uPointColor[i].rgb * nl * att;
            spec += uPointColor[i].rgb * pow(max(dot(N, normalize(L + V)), 0.0), shin) * uSmooth * 0.5 * att * nl;
        }
        c = c * light + spec;
        // Soft shoulder: bright lights saturate gently instead of clipping to flat white.
        c = c / (1.0 + max(vec3(0.0), c - 0.8) * 0.6);
    }
    c += uEmission;
    float f = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
    oColor = vec4(mix(c, uFogColor, f), albedo.a);
}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = d.y > 0.0 ? mix(uHorizon, uSky, pow(d.y, 0.55)) : mix(uHorizon, uGround, clamp(-d.y * 5.0, 0.0, 1.0));
    float s = max(dot(d, uSunDir), 0.0);
    c += uSunColor * (pow(s, 900.0) * 1.2 + pow(s, 12.0) * 0.10);
    oColor = vec4(c, 1.0);
}
)";

inline float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

}  // namespace

bool SceneDrawer::init(std::string& err) {
    meshProgram_ = glu::program(kMeshVs, kMeshFs, err);
    if (!meshProgram_) return false;
    skyProgram_ = glu::program(kSkyVs, kSkyFs, err);
    if (!skyProgram_) return false;
    auto loc = [&](GLuint p, const char* n) { return gl::GetUniformLocation(p, n); };
    GLuint p = meshProgram_;
    u_ = {loc(p, "uViewProj"), loc(p, "uCamPos"),   loc(p, "uUvXform"), loc(p, "uColor"),     loc(p, "uEmission"),
          loc(p, "uSmooth"),   loc(p, "uLit"),      loc(p, "uHasTex"),  loc(p, "uTex"),       loc(p, "uSunDir"),
          loc(p, "uSunColor"), loc(p, "uAmbSky"),   loc(p, "uAmbGround"), loc(p, "uPointCount"), loc(p, "uPointPos"),
          loc(p, "uPointColor"), loc(p, "uFogColor"), loc(p, "uFog")};
    s_ = {loc(skyProgram_, "uInvViewProj"), loc(skyProgram_, "uSky"), loc(skyProgram_, "uHorizon"),
          loc(skyProgram_, "uGround"), loc(skyProgram_, "uSunDir"), loc(skyProgram_, "uSunColor")};
    gl::GenBuffers(1, &instanceVbo_);
    gl::GenVertexArrays(1, &emptyVao_);
    instances_.reserve(kInstanceFloats * 2048);
    sorted_.reserve(kInstanceFloats * 4096);
    opaque_.reserve(4096);
    blended_.reserve(512);
    points_.reserve(64);
    return true;
}

void SceneDrawer::setFrameUniforms(Camera& cam, int width, int height, RenderStats& stats) {
    SceneLook look = RenderSettings::current();
    Mat4 vp = cam.projectionMatrix(float(width) / float(height)) * cam.viewMatrix();
    Vec3 camPos = cam.transform().position();

    // The sun: the brightest directional light. It shines along its object's forward.
    const Light* sun = nullptr;
    for (const Light* l : Light::enabledLights())
        if (l->type == LightType::Directional && (!sun || l->intensity * luminance(l->color) > sun->intensity * luminance(sun->color)))
            sun = l;
    Vec3 sunDir = sun ? (-sun->transform().forward()).normalized() : Vec3{0.3f, 0.8f, 0.2f}.normalized();
    Vec3 sunColor = sun ? Vec3{sun->color.r, sun->color.g, sun->color.b} * sun->intensity : Vec3{};

    // Sky first, behind everything.
    if (cam.clearFlags == CameraClear::Skybox) {
        gl::Disable(GL_DEPTH_TEST);
        gl::DepthMask(GL_FALSE);
        gl::UseProgram(skyProgram_);
        gl::UniformMatrix4fv(s_.invViewProj, 1, GL_FALSE, vp.inverse().m);
        gl::Uniform3f(s_.sky, look.skyColor.r, look.skyColor.g, look.skyColor.b);
        gl::Uniform3f(s_.horizon, look.horizonColor.r, look.horizonColor.g, look.horizonColor.b);
        Color g = look.groundColor;
        gl::Uniform3f(s_.ground, g.r * 0.5f + look.horizonColor.r * 0.5f, g.g * 0.5f + look.horizonColor.g * 0.5f,
                      g.b * 0.5f + look.horizonColor.b * 0.5f);
        gl::Uniform3f(s_.sunDir, sunDir.x, sunDir.y, sunDir.z);
        gl::Uniform3f(s_.sunColor, sunColor.x, sunColor.y, sunColor.z);
        gl::BindVertexArray(emptyVao_);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        gl::DepthMask(GL_TRUE);
        gl::Enable(GL_DEPTH_TEST);
    }

    gl::UseProgram(meshProgram_);
    gl::UniformMatrix4fv(u_.viewProj, 1, GL_FALSE, vp.m);
    gl::Uniform3f(u_.camPos, camPos.x, camPos.y, camPos.z);
    gl::Uniform3f(u_.sunDir, sunDir.x, sunDir.y, sunDir.z);
    gl::Uniform3f(u_.sunColor, sunColor.x, sunColor.y, sunColor.z);
    gl::Uniform3f(u_.ambSky, look.ambientColor.r, look.ambientColor.g, look.ambientColor.b);
    gl::Uniform3f(u_.ambGround, look.groundColor.r, look.groundColor.g, look.groundColor.b);
    Color fc = look.fog ? look.fogColor : Color{};
    float fogStart = look.fog ? look.fogStart : 1e30f;
    float fogSpan = std::max(0.01f, look.fogEnd - look.fogStart);
    gl::Uniform3f(u_.fogColor, fc.r, fc.g, fc.b);
    gl::Uniform2f(u_.fog, fogStart, look.fog ? 1.0f / fogSpan : 0.0f);
    gl::Uniform1i(u_.tex, 0);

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
    int n = std::min<int>(kMaxPointLights, int(points_.size()));
    float pos[kMaxPointLights * 4] = {}, col[kMaxPointLights * 4] = {};
    for (int i = 0; i < n; ++i) {
        const Light* l = static_cast<const Light*>(points_[size_t(i)].second);
        Vec3 p = l->transform().position();
        pos[i * 4 + 0] = p.x; pos[i * 4 + 1] = p.y; pos[i * 4 + 2] = p.z; pos[i * 4 + 3] = l->range;
        col[i * 4 + 0] = l->color.r * l->intensity; col[i * 4 + 1] = l->color.g * l->intensity;
        col[i * 4 + 2] = l->color.b * l->intensity; col[i * 4 + 3] = 1;
    }
    gl::Uniform1i(u_.pointCount, n);
    gl::Uniform4fv(u_.pointPos, kMaxPointLights, pos);
    gl::Uniform4fv(u_.pointColor, kMaxPointLights, col);
    stats.pointLights = n;
}

void SceneDrawer::draw(Camera* cam, int width, int height, RenderStats& stats) {
    gl::Viewport(0, 0, width, height);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
    Color clear = cam ? cam->clearColor : Color{0, 0, 0, 1};
    gl::ClearColor(clear.r, clear.g, clear.b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam) return;

    // The mirror from the camera's +z forward to GL's -z flips the winding: fronts are clockwise.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    setFrameUniforms(*cam, width, height, stats);

    Mat4 vp = cam->projectionMatrix(float(width) / float(height)) * cam->viewMatrix();
    Frustum fr = Frustum::fromMatrix(vp);
    Vec3 camPos = cam->transform().position(), camFwd = cam->transform().forward();
    instances_.clear();
    opaque_.clear();
    blended_.clear();
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        const Mesh* mesh = r->meshData();
        if (!mesh || mesh->indices.empty()) continue;
        Mat4 m = r->transform().localToWorld();
        Vec3 mn, mx;
        transformBox(m, mesh->boundsMin, mesh->boundsMax, mn, mx);
        if (!fr.intersectsBox(mn, mx)) {
            stats.culled += int(mesh->subMeshes.size());
            continue;
        }
        uint32_t inst = uint32_t(instances_.size() / kInstanceFloats);
        instances_.insert(instances_.end(), m.m, m.m + 16);
        // Normal matrix: inverse transpose of the upper 3x3, so scaled objects keep true normals.
        Mat4 inv = m.inverse();
        for (int c = 0; c < 3; ++c)
            for (int rr = 0; rr < 3; ++rr) instances_.push_back(inv.m[rr * 4 + c]);
        float depth = dot((mn + mx) * 0.5f - camPos, camFwd);
        for (uint32_t s = 0; s < mesh->subMeshes.size(); ++s) {
            const Material* mat = r->sharedMaterial(s);
            GLuint tex = mat->mainTexture ? glu::texture(*mat->mainTexture.get()) : 0;
            Item it{mat, mesh, s, inst, tex, depth};
            (mat->blended() ? blended_ : opaque_).push_back(it);
        }
    }
    stats.visible += int(opaque_.size() + blended_.size());

    // Opaque: grouped so each run of equal material, mesh and part is one instanced draw.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.material->shader != b.material->shader) return a.material->shader < b.material->shader;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.depth < b.depth;  // near first within a batch: less overdraw
    });
    // Blended: far to near, so what is behind shows through.
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    // Instance data in draw order, uploaded once for the frame.
    sorted_.clear();
    for (auto* list : {&opaque_, &blended_})
        for (Item& it : *list) {
            const float* src = &instances_[size_t(it.instance) * kInstanceFloats];
            it.instance = uint32_t(sorted_.size() / kInstanceFloats);
            sorted_.insert(sorted_.end(), src, src + kInstanceFloats);
        }
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = sorted_.size() * sizeof(float);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), sorted_.data());

    drawList(opaque_, false, stats);
    if (!blended_.empty()) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        drawList(blended_, true, stats);
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
    }
    gl::Enable(GL_CULL_FACE);
    gl::BindVertexArray(0);
}

void SceneDrawer::drawList(std::vector<Item>& items, bool blended, RenderStats& stats) {
    const Material* curMat = nullptr;
    const Mesh* curMesh = nullptr;
    GLuint curTex = ~0u;
    int cullState = -1;
    for (size_t i = 0; i < items.size();) {
        const Item& it = items[i];
        // Extend the batch over consecutive items with the same material, mesh and part.
        size_t j = i + 1;
        if (!blended)
            while (j < items.size() && items[j].material == it.material && items[j].mesh == it.mesh &&
                   items[j].subMesh == it.subMesh && items[j].instance == items[j - 1].instance + 1)
                ++j;
        const Material& m = *it.material;
        if (&m != curMat) {
            curMat = &m;
            gl::Uniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
            gl::Uniform3f(u_.emission, m.emission.r, m.emission.g, m.emission.b);
            gl::Uniform1f(u_.smooth, clamp01(m.smoothness));
            gl::Uniform1i(u_.lit, m.shader == ShaderKind::Lit || m.shader == ShaderKind::Transparent ? 1 : 0);
            gl::Uniform4f(u_.uvXform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
            gl::Uniform1i(u_.hasTex, it.texture ? 1 : 0);
            int wantCull = m.shader == ShaderKind::Sprite ? 0 : 1;  // sprites show both faces
            if (wantCull != cullState) {
                cullState = wantCull;
                if (wantCull) gl::Enable(GL_CULL_FACE);
                else gl::Disable(GL_CULL_FACE);
            }
        }
        if (it.texture && it.texture != curTex) {
            curTex = it.texture;
            gl::ActiveTexture(GL_TEXTURE0);
            gl::BindTexture(GL_TEXTURE_2D, curTex);
        }
        glu::GpuMesh& g = glu::mesh(*it.mesh);
        if (it.mesh != curMesh) {
            curMesh = it.mesh;
            gl::BindVertexArray(g.vao);
            if (!g.instanceAttribs) {
                for (GLuint a = 3; a <= 9; ++a) {
                    gl::EnableVertexAttribArray(a);
                    gl::VertexAttribDivisor(a, 1);
                }
                g.instanceAttribs = true;
            }
        }
        // GL 3.3 has no base instance: point the per-instance attributes at this batch's first one.
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        size_t base = size_t(it.instance) * stride;
        for (GLuint a = 0; a < 4; ++a)
            gl::VertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a * 16));
        for (GLuint a = 0; a < 3; ++a)
            gl::VertexAttribPointer(7 + a, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 64 + a * 12));
        const SubMesh& sm = it.mesh->subMeshes[it.subMesh];
        GLsizei count = GLsizei(j - i);
        gl::DrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.indexCount), GL_UNSIGNED_INT,
                                  reinterpret_cast<void*>(size_t(sm.firstIndex) * sizeof(uint32_t)), count);
        stats.drawCalls++;
        stats.triangles += int(sm.indexCount / 3) * count;
        i = j;
    }
}

}  // namespace rt
