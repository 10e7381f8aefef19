/*
 * Defines the GL function pointers, null at first, and fills them in Load by expanding the same
 * list, so definitions and loading cannot drift apart.
 */
#include "engine/platform/gl_api.h"

namespace engine::gl {

#define MA_GL_DEFINE(type, name) type name = nullptr;
MA_GL_FUNCTIONS(MA_GL_DEFINE)
#undef MA_GL_DEFINE

bool Load(void* (*getProc)(const char*), std::string& error) {
// A failed load leaves the pointers before the missing one set and does not touch those after it.
#define MA_GL_LOAD(type, name)                                                                     \
    name = reinterpret_cast<type>(getProc(#name));                                                 \
    if (!name) {                                                                                   \
        error = "the GL context has no " #name;                                                    \
        return false;                                                                              \
    }
    MA_GL_FUNCTIONS(MA_GL_LOAD)
#undef MA_GL_LOAD
    return true;
}

} // namespace engine::gl
