// The anchors bench_screen is weighed against, on the same GL and window: a bare SDL2 + GL
// frame at 1280x720 (clear and swap), the same read back into the window's own pixels (the
// present path of a software GL), and 500 lit cubes in one instanced draw, read back likewise.
// Prints p50/p99 of each.   taskset -c 0,1 build/release/bin/bench_gl_anchor [frames]
#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/gl/gl_api.h"

using namespace rt;

namespace {

// Times three small GL workloads in one hidden window and prints the median and 99th percentile of
// each. main prepares the environment, the context and the window surface in that order, then
// uploads one cube, 500 offsets and a shader program. The run lambda loops over frames: it clears,
// draws the cubes if asked, and either swaps or hands the picture to readBack. All three runs
// share the window, the context and the pixel buffer, so they differ just in the work asked for.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOffset;
uniform mat4 uViewProj;
out vec3 vColor;
void main() {
    float d = max(dot(aNormal, normalize(vec3(0.3, 0.8, -0.5))), 0.0);
    vColor = vec3(0.8, 0.5, 0.3) * (0.3 + 0.7 * d);
    gl_Position = uViewProj * vec4(aPos * 0.4 + aOffset, 1.0);
}
)";
const char* kFs = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

GLuint shader(GLenum kind, const char* src) {
    GLuint s = gl::CreateShader(kind);
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // At least 50 frames: "10" gives 50, and text that atoi cannot read counts as 0 and gives 50
    // too.
    const int frames = argc > 1 ? std::max(50, std::atoi(argv[1])) : 600;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cpu_set_t set;  // llvmpipe: one raster thread per CPU this process may use
    // Under taskset -c 0,1 the affinity mask holds two CPUs, so the variable becomes "2". A value
    // set by the caller wins. It has to be in place before the context is created, as the driver
    // reads it on start.
    if (!getenv("LP_NUM_THREADS") && sched_getaffinity(0, sizeof set, &set) == 0)
        setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&set)).c_str(), 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "bench_gl_anchor: %s\n", SDL_GetError()), 1;
    // Context attributes count only for contexts created afterwards, so they come before the
    // window and the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int w = 1280, h = 720;
    SDL_Window* win = SDL_CreateWindow("anchor", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    const char* missing = nullptr;
    // When the context itself failed, gl::load is not called and missing stays null, so SDL's own
    // error is printed instead.
    if (!ctx || !gl::load(missing)) return std::fprintf(stderr, "bench_gl_anchor: no GL 3.3 (%s)\n", missing ? missing : SDL_GetError()), 1;
    // Waiting for vertical sync would otherwise put a floor under the swap times.
    SDL_GL_SetSwapInterval(0);
    // The window's own pixels beside its GL context, as the game's software present takes them.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    SDL_Surface* surface = SDL_GetWindowSurface(win);
    SDL_GL_MakeCurrent(win, ctx);
    // readBack copies four bytes per pixel straight into the surface, so another pixel size cannot
    // be used.
    if (!surface || surface->format->BytesPerPixel != 4) return std::fprintf(stderr, "bench_gl_anchor: no 32-bit window surface\n"), 1;

    // A unit cube, 36 corners with their face normals; 500 of them on a 25 x 20 grid ahead.
    std::vector<float> cube;  // faces unculled, so their winding does not matter
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // Two triangles per face, in the two axes other than the face's own. For axis 1 and
            // side -1 the corner {1, -1} becomes p = (-1, -1, 1), stored halved, with normal (0,
            // -1, 0).
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = side, n[axis] = side;
                p[(axis + 1) % 3] = c[0];
                p[(axis + 2) % 3] = c[1];
                cube.insert(cube.end(), {p[0] * 0.5f, p[1] * 0.5f, p[2] * 0.5f, n[0], n[1], n[2]});
            }
        }
    std::vector<float> offsets;
    // Cube 137 is column 12 of row 5 and stands at (0, -1, 18); later rows are higher and farther
    // away.
    for (int i = 0; i < 500; ++i) offsets.insert(offsets.end(), {float(i % 25) - 12.0f, float(i / 25) * 0.6f - 4.0f, 14.0f + float(i / 25) * 0.8f});
    GLuint vao = 0, vbo[2] = {};
    gl::GenVertexArrays(1, &vao);
    gl::BindVertexArray(vao);
    gl::GenBuffers(2, vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo[0]);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(cube.size() * sizeof(float)), cube.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    // Each vertex is six floats, 24 bytes, with the normal 12 bytes in. The call records the
    // buffer bound at this moment, so vbo[0] must still be bound.
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo[1]);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(offsets.size() * sizeof(float)), offsets.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    // Divisor 1 steps the offset once per instance instead of once per vertex.
    gl::VertexAttribDivisor(2, 1);
    std::vector<uint32_t> order(36);
    for (uint32_t i = 0; i < 36; ++i) order[i] = i;
    GLuint ibo = 0;
    gl::GenBuffers(1, &ibo);
    // The vertex array remembers this binding, so run only needs to bind vao before drawing.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(order.size() * sizeof(uint32_t)), order.data(), GL_STATIC_DRAW);
    GLuint prog = gl::CreateProgram();
    gl::AttachShader(prog, shader(GL_VERTEX_SHADER, kVs));
    gl::AttachShader(prog, shader(GL_FRAGMENT_SHADER, kFs));
    gl::LinkProgram(prog);
    // A perspective of 60 degrees looking down +z (GL looks down -z: z is mirrored).
    const float f = 1.0f / std::tan(0.5236f), aspect = float(w) / float(h), zn = 0.3f, zf = 100.0f;
    // Column by column, as GL_FALSE for transpose expects. Clip w is +z, so z = 0.3 lands at depth
    // -1 and z = 100 at +1.
    const float vp[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, -(zf + zn) / (zn - zf), 1, 0, 0, 2 * zf * zn / (zn - zf), 0};

    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    auto readBack = [&] {
        gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's first row is the bottom one and the surface's is the top, so surface row 0 takes
        // row 719. Rows go one at a time because the pitch may be wider than the picture.
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch), &pixels[size_t(h - 1 - y) * w * 4], size_t(w) * 4);
        SDL_UpdateWindowSurface(win);
    };
    auto run = [&](const char* name, bool cubes, bool back) {
        std::vector<double> ms;
        for (int i = 0; i < frames + 30; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            gl::Viewport(0, 0, w, h);
            gl::ClearColor(0.4f, 0.5f, 0.6f, 1);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (cubes) {
                gl::Enable(GL_DEPTH_TEST);
                gl::UseProgram(prog);
                gl::UniformMatrix4fv(gl::GetUniformLocation(prog, "uViewProj"), 1, GL_FALSE, vp);
                gl::BindVertexArray(vao);
                gl::DrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_INT, nullptr, 500);
            }
            if (back) readBack();
            else SDL_GL_SwapWindow(win);
            // GL may only have queued the work so far; waiting here puts the drawing itself inside
            // the measured time.
            gl::Finish();
            if (i >= 30) ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        // With 600 samples these are the sorted entries 300 and 594.
        std::printf("  %-44s p50 %.2f ms, p99 %.2f ms\n", name, ms[ms.size() / 2], ms[size_t(double(ms.size()) * 0.99)]);
    };
    std::printf("bench_gl_anchor: %dx%d, %d frames, %s raster threads\n", w, h, frames, getenv("LP_NUM_THREADS"));
    run("clear and swap", false, false);
    run("clear, read back into the window", false, true);
    run("500 lit instanced cubes, read back", true, true);
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
