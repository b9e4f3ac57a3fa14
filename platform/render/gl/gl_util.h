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
};
// The vertex array of a mesh (interleaved position, normal, uv at attributes 0, 1, 2), uploaded
// on first use and whenever its version changed.
GpuMesh& mesh(const Mesh& m);
// The same facts (edges, vertex spans) without uploading: for meshes whose vertices the scene
// writes out itself each frame.
const GpuMesh& shape(const Mesh& m);

// A new GL context is current: every texture and mesh uploads again on its next use.
void beginContext();

// Frees GL objects whose textures or meshes were destroyed since the last call (GL thread only).
void releaseDropped();

}  // namespace rt::glu
