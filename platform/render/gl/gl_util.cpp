// GL programs, uploads and deferred release of GPU objects.
#include "platform/render/gl/gl_util.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/media/image_codec.h"

namespace rt::glu {

namespace {

// Filled by lease destructors (any time, even after the context is gone), drained on the GL thread.
struct Dropped {
    // Vertex and index buffers share one list, since both are freed by the same GL call.
    std::vector<GLuint> textures, buffers, arrays;
};
Dropped& dropped() {
    static Dropped* d = new Dropped;  // never destroyed: leases may die during static teardown
    return *d;
}

// GL names belong to one context: a texture or mesh drawn in a later context is uploaded again,
// and names of a context that is gone are never deleted in the next one.
uint32_t contextEpoch = 0;

// Held by shared pointer from a texture and its copies, so the GL name is queued for deletion only
// when the last of them lets go.
struct TextureLease {
    GLuint id = 0;
    uint32_t epoch = contextEpoch;
    ~TextureLease() {
        // The same number may name a different object in the current context, so a lease from an
        // earlier epoch lets its name go without queueing it.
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

// Returns a shader the caller must delete, or 0 with err set to the stage and the driver's log.
GLuint compile(GLenum kind, const char* src, std::string& err) {
    GLuint s = gl::CreateShader(kind);
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled so the text is terminated even if the driver writes no log.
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
    // A shader still attached is only flagged for deletion; GL frees it together with the program,
    // so the success path and the failed link need no further cleanup.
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
    // The GPU side of a texture is the backend's; the pixels stay the game's, but for those
    // read from a content file: the driver keeps its own copy, so they go once uploaded (about
    // 1 MB in a mission) and the file is read again for a new context.
    Texture& t = const_cast<Texture&>(tc);
    if (t.width <= 0 || t.height <= 0) return 0;
    auto* lease0 = static_cast<TextureLease*>(t.gpuLease.get());
    if (t.gpuId && lease0 && lease0->epoch == contextEpoch && t.gpuVersion == t.version) return t.gpuId;
    const size_t bytes = size_t(t.width) * size_t(t.height) * 4;
    if (t.rgba.size() < bytes && !t.file.empty()) {
        Texture again;
        std::string err;
        if (!loadImageFile(t.file, again, err) || again.width != t.width || again.height != t.height) {
            Log::error("texture " + t.name + " cannot be read again for the new GL context: " +
                       (err.empty() ? "its size changed" : err) + "; drawn without it");
            t.file.clear();  // said once; the surface shows its colour alone
            return 0;
        }
        t.rgba = std::move(again.rgba);
    }
    if (t.rgba.size() < bytes) return 0;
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
    if (!t.file.empty()) std::vector<uint8_t>().swap(t.rgba);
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

// Edge lengths, each sub-mesh's vertex span and its strip, worked out again whenever the mesh changed.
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
    g.strip.clear();
    g.subStrips.assign(m.subMeshes.size(), {0, 0});
    for (size_t s = 0; s < m.subMeshes.size(); ++s) {
        const SubMesh& sm = m.subMeshes[s];
        if (size_t(sm.firstIndex) + sm.indexCount > m.indices.size()) continue;
        const size_t first = g.strip.size();
        stripOf(m.indices.data() + sm.firstIndex, sm.indexCount, m.positions, g.strip);
        g.subStrips[s] = {uint32_t(first), uint32_t(g.strip.size() - first)};
    }
    g.shapeVersion = m.version;
}

}  // namespace

void joinStrip(std::vector<uint32_t>& out, size_t first, const uint32_t* strip, size_t count, uint32_t shift) {
    if (count < 3) return;
    size_t at = out.size();
    // The last index again and the first of the next: every triangle across the join repeats one.
    const size_t join = at == first ? 0 : (at - first) % 2 == 0 ? 2 : 3;
    out.resize(at + join + count);
    uint32_t* o = out.data() + at;
    if (join) {
        o[0] = o[-1];
        o[1] = o[join - 1] = strip[0] + shift;
        o += join;
    }
    for (size_t k = 0; k < count; ++k) o[k] = strip[k] + shift;
}

void stripOf(const uint32_t* list, size_t count, const std::vector<Vec3>& positions, std::vector<uint32_t>& out) {
    const uint32_t n = uint32_t(count / 3);
    const size_t first = out.size();
    // Every triangle's directed edges (corner k to corner k + 1) by where they start and by
    // where they end, sorted, to find the triangles at a corner and the one across an edge.
    using Edge = std::pair<uint64_t, uint32_t>;
    std::vector<Edge> from, to;
    from.reserve(size_t(n) * 3);
    to.reserve(size_t(n) * 3);
    std::vector<uint8_t> used(n, 0);
    for (uint32_t t = 0; t < n; ++t) {
        const uint32_t* c = list + size_t(t) * 3;
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) {
            used[t] = 1;  // a repeated corner: nothing to draw
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = c[k], b = c[(k + 1) % 3];
            from.push_back({uint64_t(a) << 32 | b, t});
            to.push_back({uint64_t(b) << 32 | a, t});
        }
    }
    std::sort(from.begin(), from.end());
    std::sort(to.begin(), to.end());
    auto third = [&](uint32_t t, uint32_t a, uint32_t b) {
        const uint32_t* c = list + size_t(t) * 3;
        return c[0] != a && c[0] != b ? c[0] : c[1] != a && c[1] != b ? c[1] : c[2];
    };
    // An unused triangle with the directed edge a -> b, its third corner in r; n if none.
    auto holding = [&](uint32_t a, uint32_t b, uint32_t& r) {
        const uint64_t key = uint64_t(a) << 32 | b;
        for (auto e = std::lower_bound(from.begin(), from.end(), Edge{key, 0}); e != from.end() && e->first == key; ++e)
            if (!used[e->second]) return r = third(e->second, a, b), e->second;
        return n;
    };
    // An unused triangle with an edge q -> x (outward) or x -> q, x where p is but another
    // index: the strip goes on to it over the triangle (p, q, x), which has no area (a pole's
    // fan, whose corners there are one point under several texture positions). x and the
    // triangle's third corner r in xr.
    auto bridged = [&](uint32_t p, uint32_t q, bool outward, std::array<uint32_t, 2>& xr) {
        if (p >= positions.size()) return n;
        const std::vector<Edge>& edges = outward ? from : to;
        for (auto e = std::lower_bound(edges.begin(), edges.end(), Edge{uint64_t(q) << 32, 0});
             e != edges.end() && (e->first >> 32) == q; ++e) {
            const uint32_t x = uint32_t(e->first);
            if (used[e->second] || x == p || x >= positions.size() || !(positions[x] == positions[p])) continue;
            xr = {x, third(e->second, q, x)};
            return e->second;
        }
        return n;
    };
    // The vertices by position (its bits: a total order, whatever a damaged mesh holds), to
    // find those at one point.
    auto place = [&](uint32_t a) {
        const Vec3& p = positions[a];
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y), std::bit_cast<uint32_t>(p.z)};
    };
    std::vector<uint32_t> byPlace(positions.size());
    for (uint32_t i = 0; i < byPlace.size(); ++i) byPlace[i] = i;
    std::sort(byPlace.begin(), byPlace.end(), [&](uint32_t a, uint32_t b) { return place(a) != place(b) ? place(a) < place(b) : a < b; });
    // An unused triangle with a corner where vertex q is (q itself or another index), n if none:
    // the next strip starts there when it can (see joinCost).
    auto touching = [&](uint32_t q) {
        if (q >= positions.size()) return n;
        const std::array<uint32_t, 3> here = place(q);
        auto at = std::lower_bound(byPlace.begin(), byPlace.end(), q, [&](uint32_t a, uint32_t) { return place(a) < here; });
        for (; at != byPlace.end() && place(*at) == here; ++at)
            for (auto e = std::lower_bound(from.begin(), from.end(), Edge{uint64_t(*at) << 32, 0});
                 e != from.end() && (e->first >> 32) == *at; ++e)
                if (!used[e->second]) return e->second;
        return n;
    };
    // The indices a strip costs joined onto out: none or one when it starts where out ends
    // (the triangles across have two corners at one point), else the repeated last and first.
    auto joinCost = [&](const std::vector<uint32_t>& r) -> size_t {
        if (out.size() == first) return 0;
        const uint32_t last = out.back();
        const bool odd = (out.size() - first) % 2 == 1;
        if (last == r[0] || (last < positions.size() && r[0] < positions.size() && positions[last] == positions[r[0]])) return odd ? 1 : 0;
        return odd ? 3 : 2;
    };
    std::vector<uint32_t> run, best, taken, bestTaken;
    // Greedily on from the run's last edge while a triangle lies across it (or beyond a
    // bridge): triangle k of a strip is (k, k+1, k+2), turned the other way round when k is odd.
    auto extend = [&] {
        for (;;) {
            const size_t k = run.size() - 2;
            const uint32_t p = run[k], q = run[k + 1];
            uint32_t r = 0;
            uint32_t t = k % 2 == 0 ? holding(p, q, r) : holding(q, p, r);
            if (t != n) {
                run.push_back(r);
            } else {
                std::array<uint32_t, 2> xr{};
                t = bridged(p, q, (k + 1) % 2 == 0, xr);
                if (t == n) break;
                run.insert(run.end(), xr.begin(), xr.end());
            }
            used[t] = 1;
            taken.push_back(t);
        }
    };
    uint32_t next = 0;  // the first triangle not yet in a strip, in list order
    for (;;) {
        uint32_t t0 = out.size() > first ? touching(out.back()) : n;
        if (t0 == n) {
            while (next < n && used[next]) ++next;
            if (next == n) break;
            t0 = next;
        }
        const uint32_t* c = list + size_t(t0) * 3;
        best.clear();
        bestTaken.clear();
        size_t bestCost = 0;
        // Started from each of its edges, on forwards, then turned round (a strip read backwards
        // keeps its windings when it holds an even number of triangles; else one more index
        // first) and on from its other end. Kept: the fewest indices a triangle, joins counted.
        for (int rot = 0; rot < 3; ++rot) {
            run.assign({c[rot], c[(rot + 1) % 3], c[(rot + 2) % 3]});
            taken.assign(1, t0);
            used[t0] = 1;
            extend();
            const size_t forward = taken.size();
            std::reverse(run.begin(), run.end());
            const bool turned = run.size() % 2 == 1;
            if (turned) run.insert(run.begin(), run.front());
            extend();
            if (taken.size() == forward) {  // nothing that way: as it was
                if (turned) run.erase(run.begin());
                std::reverse(run.begin(), run.end());
            }
            for (uint32_t t : taken) used[t] = 0;
            const size_t cost = joinCost(run) + run.size();
            if (best.empty() || cost * bestTaken.size() < bestCost * taken.size() ||
                (cost * bestTaken.size() == bestCost * taken.size() && taken.size() > bestTaken.size()))
                best.swap(run), bestTaken.swap(taken), bestCost = cost;
        }
        for (uint32_t t : bestTaken) used[t] = 1;
        const size_t join = joinCost(best);
        if (join <= 1 && out.size() > first) {  // where out ends: at most the first index again
            if (join) out.push_back(best[0]);
            out.insert(out.end(), best.begin(), best.end());
        } else {
            joinStrip(out, first, best.data(), best.size(), 0);
        }
    }
}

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
    if (g.shapeVersion != m.version) measure(m, g);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.strip.size() * sizeof(uint32_t)), g.strip.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    g.version = m.version;
    return g;
}

// Call with the new context current, before any texture or mesh is drawn in it. Raising the epoch
// makes existing leases stale, and the queued names are discarded because they belong to the
// previous context.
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
    // Emptied after deletion so the next call can't delete names GL may have handed out again.
    d.textures.clear();
    d.buffers.clear();
    d.arrays.clear();
}

}  // namespace rt::glu
