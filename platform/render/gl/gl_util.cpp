// GL programs, uploads and deferred release of GPU objects.
#include "platform/render/gl/gl_util.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace rt::glu {

namespace {

// Filled by lease destructors (any time, even after the context is gone), drained on the GL thread.
struct Dropped {
    std::vector<GLuint> textures, buffers, arrays;
};
Dropped& dropped() {
    static Dropped* d = new Dropped;  // never destroyed: leases may die during static teardown
    return *d;
}

// GL names belong to one context: a texture or mesh drawn in a later context is uploaded again,
// and names of a context that is gone are never deleted in the next one.
uint32_t contextEpoch = 0;

struct TextureLease {
    GLuint id = 0;
    uint32_t epoch = contextEpoch;
    ~TextureLease() {
        if (epoch == contextEpoch) dropped().textures.push_back(id);
    }
};

struct MeshLease {
    GpuMesh g;
    uint32_t epoch = contextEpoch;
    ~MeshLease() {
        if (epoch != contextEpoch || !g.vao) return;  // measured only, never uploaded
        dropped().arrays.push_back(g.vao);
        dropped().buffers.push_back(g.vbo);
        dropped().buffers.push_back(g.ibo);
    }
};

GLuint compile(GLenum kind, const char* src, std::string& err) {
    GLuint s = gl::CreateShader(kind);
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        err = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint program(const char* vs, const char* fs, std::string& err) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, err);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, err);
    if (!f) {
        gl::DeleteShader(v);
        return 0;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, v);
    gl::AttachShader(p, f);
    gl::LinkProgram(p);
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
        err = std::string("link: ") + log;
        gl::DeleteProgram(p);
        return 0;
    }
    return p;
}

GLuint texture(const Texture& tc) {
    // The GPU side of a texture is the backend's; the pixels stay the game's.
    Texture& t = const_cast<Texture&>(tc);
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < size_t(t.width) * size_t(t.height) * 4) return 0;
    auto* lease0 = static_cast<TextureLease*>(t.gpuLease.get());
    if (t.gpuId && lease0 && lease0->epoch == contextEpoch && t.gpuVersion == t.version) return t.gpuId;
    // A copy of an uploaded texture shares its GL name until either changes: then it gets its own.
    if (!t.gpuId || !lease0 || lease0->epoch != contextEpoch || t.gpuLease.use_count() > 1) {
        auto lease = std::make_shared<TextureLease>();
        gl::GenTextures(1, &lease->id);
        t.gpuId = lease->id;
        t.gpuLease = lease;
    }
    gl::BindTexture(GL_TEXTURE_2D, t.gpuId);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.smooth) {
        gl::GenerateMipmap(GL_TEXTURE_2D);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    t.gpuVersion = t.version;
    return t.gpuId;
}

namespace {

MeshLease& leaseOf(const Mesh& mc) {
    Mesh& m = const_cast<Mesh&>(mc);
    auto* lease = static_cast<MeshLease*>(m.gpu.get());
    if (!lease || lease->epoch != contextEpoch) {
        auto fresh = std::make_shared<MeshLease>();
        lease = fresh.get();
        m.gpu = std::move(fresh);
    }
    return *lease;
}

// Edge lengths and each sub-mesh's vertex span, worked out again whenever the mesh changed.
void measure(const Mesh& m, GpuMesh& g) {
    g.edge = {};
    g.subVertices.assign(m.subMeshes.size(), {0, 0});
    for (size_t s = 0; s < m.subMeshes.size(); ++s) {
        const SubMesh& sm = m.subMeshes[s];
        uint32_t lo = UINT32_MAX, hi = 0;
        for (size_t i = sm.firstIndex; i < size_t(sm.firstIndex) + sm.indexCount && i < m.indices.size(); ++i)
            lo = std::min(lo, m.indices[i]), hi = std::max(hi, m.indices[i] + 1);
        if (lo < hi) g.subVertices[s] = {lo, std::min<uint32_t>(hi, uint32_t(m.positions.size()))};
    }
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            uint32_t a = m.indices[i + size_t(k)], b = m.indices[i + size_t((k + 1) % 3)];
            if (a >= m.positions.size() || b >= m.positions.size()) continue;
            Vec3 d = m.positions[a] - m.positions[b];
            g.edge = {std::max(g.edge.x, std::fabs(d.x)), std::max(g.edge.y, std::fabs(d.y)), std::max(g.edge.z, std::fabs(d.z))};
        }
    g.shapeVersion = m.version;
}

}  // namespace

const GpuMesh& shape(const Mesh& m) {
    GpuMesh& g = leaseOf(m).g;
    if (g.shapeVersion != m.version) measure(m, g);
    return g;
}

GpuMesh& mesh(const Mesh& m) {
    MeshLease& lease = leaseOf(m);
    GpuMesh& g = lease.g;
    if (!g.vao) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
    }
    if (g.version == m.version) return g;
    std::vector<float> v;
    v.reserve(m.positions.size() * 8);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vec3 p = m.positions[i];
        Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2{0, 0};
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    if (g.shapeVersion != m.version) measure(m, g);
    g.version = m.version;
    return g;
}

void beginContext() {
    ++contextEpoch;
    dropped().textures.clear();
    dropped().buffers.clear();
    dropped().arrays.clear();
}

void releaseDropped() {
    Dropped& d = dropped();
    if (!d.textures.empty()) gl::DeleteTextures(GLsizei(d.textures.size()), d.textures.data());
    if (!d.buffers.empty()) gl::DeleteBuffers(GLsizei(d.buffers.size()), d.buffers.data());
    if (!d.arrays.empty()) gl::DeleteVertexArrays(GLsizei(d.arrays.size()), d.arrays.data());
    d.textures.clear();
    d.buffers.clear();
    d.arrays.clear();
}

}  // namespace rt::glu
