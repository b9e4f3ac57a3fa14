// Particle billboards: one instanced draw for every live particle in view.
#include "platform/render/gl/gl_particles.h"

#include "platform/render/gl/gl_util.h"
#include "platform/render/particle_system.h"

namespace rt {

namespace {

// Draws the particles of the enabled systems as squares facing the camera, in one instanced call.
// init() runs once with the GL entry points loaded and builds the program, a fixed unit square and
// the vertex array; draw() then gathers position, size and colour per particle, uploads them and
// draws the square once for each. The shader places each corner along the camera's right and up
// vectors, so no rotation is stored per particle.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;   // -0.5..0.5 across the disc
layout(location = 1) in vec4 aPosSize;  // world centre, metres across
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vec3 w = aPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPosSize.w;
    vLocal = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// A soft disc with a white-hot middle, added onto what is behind it.
const char* kFs = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
out vec4 oColor;
void main() {
    float r2 = dot(vLocal, vLocal);
    if (r2 >= 1.0) discard;
    float glow = 1.0 - smoothstep(0.0, 1.0, r2);
    float core = 1.0 - smoothstep(0.0, 0.2, r2);
    vec3 c = mix(vColor.rgb, vec3(1.0), core * 0.6);
    oColor = vec4(c * vColor.a * glow * glow, 0.0);
}
)";

}  // namespace

// A program that fails to build returns before any buffer is created.
bool ParticleDrawer::init(std::string& err) {
    program_ = glu::program(kVs, kFs, err);
    if (!program_) return false;
    viewProj_ = gl::GetUniformLocation(program_, "uViewProj");
    right_ = gl::GetUniformLocation(program_, "uRight");
    up_ = gl::GetUniformLocation(program_, "uUp");
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &corners_);
    gl::GenBuffers(1, &indices_);
    gl::GenBuffers(1, &instances_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, corners_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // The vertex array remembers this binding, so draw() need not bind the indices again.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(idx), idx, GL_STATIC_DRAW);
    // An attribute keeps the buffer bound when its pointer is set, so this must come before
    // attributes 1 and 2; attribute 0 stays on corners_.
    gl::BindBuffer(GL_ARRAY_BUFFER, instances_);
    const GLsizei stride = kFloats * sizeof(float);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // Advance once per instance, so all four corners read the same particle.
    gl::VertexAttribDivisor(1, 1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    gl::VertexAttribDivisor(2, 1);
    gl::BindVertexArray(0);
    data_.reserve(kFloats * 1024);
    return true;
}

int ParticleDrawer::draw(const Mat4& vp, Vec3 right, Vec3 up, int& drawCalls) {
    data_.clear();
    for (const ParticleSystem* s : ParticleSystem::enabledSystems())
        for (size_t i = 0; i < s->particleCount(); ++i) {
            const ParticleSystem::Particle& p = s->particle(i);
            const Color c = s->colorOf(p);
            // The shader multiplies by alpha, so these would add about half a step of 255 at most
            // for colours up to 1.
            if (c.a <= 0.002f) continue;
            const float v[kFloats] = {p.position.x, p.position.y, p.position.z, s->sizeOf(p), c.r, c.g, c.b, c.a};
            data_.insert(data_.end(), v, v + kFloats);
        }
    const size_t n = data_.size() / kFloats;
    // Leaves before any GL state or the draw count is touched.
    if (!n) return 0;
    gl::BindBuffer(GL_ARRAY_BUFFER, instances_);
    const size_t bytes = data_.size() * sizeof(float);
    // Growth at least doubles: with 3200 bytes held and 3232 needed, it becomes 6400.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);  // orphan last frame's
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data_.data());

    gl::UseProgram(program_);
    gl::UniformMatrix4fv(viewProj_, 1, GL_FALSE, vp.m);
    gl::Uniform3f(right_, right.x, right.y, right.z);
    gl::Uniform3f(up_, up.x, up.y, up.z);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);  // light adds up; the target's alpha stays
    // Particles must not hide one another; as their light only adds up, they need no sorting
    // either.
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(vao_);
    gl::DrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, GLsizei(n));
    ++drawCalls;
    gl::BindVertexArray(0);
    // Sets fixed values rather than what was there before: callers get depth writes and culling on
    // and blending off.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_CULL_FACE);
    return int(n);
}

}  // namespace rt
