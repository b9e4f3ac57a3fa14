// Small GL helpers shared by the scene and UI painters: programs, texture upload, and the
// release queue that frees GPU objects of textures and meshes dropped by game code.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/texture.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/mesh.h"

namespace rt::glu {

// Compiles and links; 0 with err holding the driver's log.
GLuint program(const char* vertexSrc, const char* fragmentSrc, std::string& err);

// The GL name of a texture, uploading it on first use and whenever its version changed.
GLuint texture(const Texture& t);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;  // 0 until mesh() uploads it
    uint64_t version = 0, shapeVersion = 0;
    Vec3 edge;  // longest extent of any triangle edge along x, y, z (object metres)
    std::vector<std::array<uint32_t, 2>> subVertices;  // per sub-mesh: first and one past the last vertex it uses
    // Each sub-mesh's triangles as one strip (see stripOf): strip[subStrips[s][0]] on, subStrips[s][1] indices.
    std::vector<uint32_t> strip;
    std::vector<std::array<uint32_t, 2>> subStrips;
};
// The vertex array of a mesh (interleaved position, normal, uv at attributes 0, 1, 2; its
// elements the strip, drawn as GL_TRIANGLE_STRIP), uploaded on first use and whenever its
// version changed.
GpuMesh& mesh(const Mesh& m);
// The same facts (edges, vertex spans) without uploading: for meshes whose vertices the scene
// writes out itself each frame.
const GpuMesh& shape(const Mesh& m);

// A triangle list (count indices, three a triangle, fronts as listed) as one triangle strip,
// appended to out: runs of triangles that share an edge, joined by repeated indices, or by
// corners at one position, whose triangles have no area. Every triangle keeps its winding;
// none is lost or added. A software rasterizer cuts a draw into runs of about a thousand
// indices and sets up (and allocates for) each run on its own: as a strip a run carries up
// to three times the triangles.
void stripOf(const uint32_t* list, size_t count, const std::vector<Vec3>& positions, std::vector<uint32_t>& out);
// Appends a strip (each index plus shift) to the strip drawn from out[first] on: joined by
// repeated indices, its first triangle at an even place so that its winding holds.
void joinStrip(std::vector<uint32_t>& out, size_t first, const uint32_t* strip, size_t count, uint32_t shift);

// A new GL context is current: every texture and mesh uploads again on its next use.
void beginContext();

// Frees GL objects whose textures or meshes were destroyed since the last call (GL thread only).
void releaseDropped();

}  // namespace rt::glu
