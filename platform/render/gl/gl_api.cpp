// Entry points resolved from the current context (EGL or GLX alike, through SDL).
#include "platform/render/gl/gl_api.h"

#include <SDL.h>

namespace rt::gl {

#define RT_GL_DEFINE(type, name) type name = nullptr;
RT_GL_FUNCTIONS(RT_GL_DEFINE)
#undef RT_GL_DEFINE
PFNGLDRAWELEMENTSINSTANCEDBASEINSTANCEPROC DrawElementsInstancedBaseInstance = nullptr;

bool load(const char*& missing) {
#define RT_GL_LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));            \
    if (!name) {                                                                 \
        missing = "gl" #name;                                                    \
        return false;                                                            \
    }
    RT_GL_FUNCTIONS(RT_GL_LOAD)
#undef RT_GL_LOAD
    // Only with a 4.2 context: a name can resolve although the context lacks the feature.
    GLint major = 0, minor = 0;
    GetIntegerv(GL_MAJOR_VERSION, &major);
    GetIntegerv(GL_MINOR_VERSION, &minor);
    DrawElementsInstancedBaseInstance = major * 10 + minor >= 42
        ? reinterpret_cast<PFNGLDRAWELEMENTSINSTANCEDBASEINSTANCEPROC>(SDL_GL_GetProcAddress("glDrawElementsInstancedBaseInstance"))
        : nullptr;
    return true;
}

}  // namespace rt::gl
