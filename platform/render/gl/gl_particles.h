// Draws the live particles of every enabled particle system as camera-facing glowing discs,
// added onto the scene after the blended meshes. Private to the backend.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl/gl_api.h"

namespace rt {

class ParticleDrawer {
public:
    bool init(std::string& err);
    // Into the bound framebuffer, depth-tested against the scene, writing no depth. Returns
    // the particles drawn.
    int draw(const Mat4& viewProjection, Vec3 cameraRight, Vec3 cameraUp, int& drawCalls);

private:
    static constexpr size_t kFloats = 8;  // per particle: position, size, colour
    GLuint program_ = 0, vao_ = 0, corners_ = 0, indices_ = 0, instances_ = 0;
    GLint viewProj_ = -1, right_ = -1, up_ = -1;
    size_t capacity_ = 0;  // bytes allocated in instances_
    std::vector<float> data_;
};

}  // namespace rt
