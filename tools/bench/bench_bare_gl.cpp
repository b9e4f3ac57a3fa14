// The floor under the windowed game's memory and start: a bare SDL2 program with a GL 3.3 core
// context at 1280x720 (the offscreen driver unless SDL_VIDEODRIVER says otherwise) and SDL's
// sound device, drawing one shaded triangle a frame. Prints the time from the process's start
// to its first frame and its peak RSS, the anchor bench_screen and bench_start are read against.
// "clear": clear and swap only, no shader (llvmpipe then compiles nothing through LLVM).
//   build/release/bin/bench_bare_gl [frames] [clear]
#include <SDL.h>
#include <SDL_opengl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/bench/rss.h"

namespace {

// Milliseconds since the process started (its start time from /proc: to 10 ms; bench_start
// times the start to the first frame exactly).
double msSinceStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field; ++i) {
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double started = std::atof(field.c_str()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6 - started;
}

template <class F> F fn(const char* name) { return reinterpret_cast<F>(SDL_GL_GetProcAddress(name)); }

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const bool draw = !(argc > 2 && std::string(argv[2]) == "clear");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "bench_bare_gl: %s\n", SDL_GetError()), 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!ctx) return std::fprintf(stderr, "bench_bare_gl: %s\n", SDL_GetError()), 1;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void*, Uint8* s, int n) { SDL_memset(s, 0, size_t(n)); };
    SDL_AudioDeviceID dev = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0) : 0;
    if (!dev) {  // no sound device: SDL's silent one, as the game falls back to
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (dev) SDL_PauseAudioDevice(dev, 0);

    using Shader = GLuint (*)(GLenum);
    auto createShader = fn<Shader>("glCreateShader");
    auto shaderSource = fn<void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*)>("glShaderSource");
    auto compileShader = fn<void (*)(GLuint)>("glCompileShader");
    auto createProgram = fn<GLuint (*)()>("glCreateProgram");
    auto attach = fn<void (*)(GLuint, GLuint)>("glAttachShader");
    auto link = fn<void (*)(GLuint)>("glLinkProgram");
    auto use = fn<void (*)(GLuint)>("glUseProgram");
    auto genArrays = fn<void (*)(GLsizei, GLuint*)>("glGenVertexArrays");
    auto bindArray = fn<void (*)(GLuint)>("glBindVertexArray");
    auto clearColor = fn<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>("glClearColor");
    auto clear = fn<void (*)(GLbitfield)>("glClear");
    auto drawArrays = fn<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    auto finish = fn<void (*)()>("glFinish");
    const char* vs = "#version 330 core\nout vec3 c;\nvoid main() { vec2 p = vec2(gl_VertexID == 1, gl_VertexID == 2);"
                     " c = vec3(p, 1.0 - p.x - p.y); gl_Position = vec4(p * 1.6 - 0.8, 0.0, 1.0); }\n";
    const char* fs = "#version 330 core\nin vec3 c;\nout vec4 o;\nvoid main() { o = vec4(c * max(dot(normalize(c), vec3(0.6)), 0.2), 1.0); }\n";
    GLuint prog = createProgram();
    for (auto [kind, src] : {std::pair{GLenum(GL_VERTEX_SHADER), vs}, std::pair{GLenum(GL_FRAGMENT_SHADER), fs}}) {
        GLuint s = createShader(kind);
        shaderSource(s, 1, &src, nullptr);
        compileShader(s);
        attach(prog, s);
    }
    link(prog);
    GLuint vao = 0;
    genArrays(1, &vao);
    double first = 0;
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        clearColor(0.1f, 0.2f, 0.3f, 1);
        clear(GL_COLOR_BUFFER_BIT);
        if (draw) {
            use(prog);
            bindArray(vao);
            drawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(w);
        finish();
        if (i == 0) {
            first = msSinceStart();
            std::printf("first frame\n");  // bench_start times the anchor's start to this line
            std::fflush(stdout);
        }
    }
    std::printf("bench_bare_gl: 1280x720, %d frames %s, sound on SDL's %s driver: start to first frame %.1f ms, peak RSS %.1f MB\n", frames,
                draw ? "with a shaded triangle" : "cleared only", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "no", first,
                rt::bench::rssPeak());
    if (getenv("BENCH_RESIDENT")) rt::bench::printResident(stdout, 24);
    if (dev) SDL_CloseAudioDevice(dev);
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
