// Draws the 3D scene from one camera: sky gradient, then opaque meshes sorted by material and
// mesh and drawn as instanced batches, then blended meshes back to front. Private to the backend.
#pragma once

#include <string>
#include <vector>

#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/material.h"

namespace rt {

class Camera;

class SceneDrawer {
public:
    bool init(std::string& err);
    // Draws into the bound framebuffer of width x height pixels; with no camera, clears to black.
    void draw(Camera* camera, int width, int height, RenderStats& stats);

private:
    struct Item {
        const Material* material;
        const Mesh* mesh;
        uint32_t subMesh;
        uint32_t instance;  // index into instances_
        GLuint texture;
        float depth;        // along the view, metres (blended items sort far to near)
    };
    void drawList(std::vector<Item>& items, bool blended, RenderStats& stats);
    void setFrameUniforms(Camera& cam, int width, int height, RenderStats& stats);

    GLuint meshProgram_ = 0, skyProgram_ = 0;
    GLuint instanceVbo_ = 0, emptyVao_ = 0;
    size_t instanceCapacity_ = 0;  // bytes allocated in instanceVbo_
    std::vector<float> instances_;  // 25 floats each: model matrix, normal matrix
    std::vector<float> sorted_;     // the same, in draw order
    std::vector<Item> opaque_, blended_;
    std::vector<std::pair<float, const void*>> points_;

    struct {
        GLint viewProj, camPos, uvXform, color, emission, smooth, lit, hasTex, tex, sunDir, sunColor, ambSky,
            ambGround, pointCount, pointPos, pointColor, fogColor, fog;
    } u_{};
    struct {
        GLint invViewProj, sky, horizon, ground, sunDir, sunColor;
    } s_{};
};

}  // namespace rt
