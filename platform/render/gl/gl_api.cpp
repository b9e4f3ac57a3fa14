// Entry points resolved from the current context (EGL or GLX alike, through SDL).
#include "platform/render/gl/gl_api.h"

#include <SDL.h>

namespace rt::gl {

#define RT_GL_DEFINE(type, name) type name = nullptr;
RT_GL_FUNCTIONS(RT_GL_DEFINE)
#undef RT_GL_DEFINE

bool load(const char*& missing) {
#define RT_GL_LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));            \
    if (!name) {                                                                 \
        missing = "gl" #name;                                                    \
        return false;                                                            \
    }
    RT_GL_FUNCTIONS(RT_GL_LOAD)
#undef RT_GL_LOAD
    return true;
}

}  // namespace rt::gl
