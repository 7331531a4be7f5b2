/*
 * Fills a GlLibrary by expanding the function list into one lookup and one null check per name.
 * The table is returned only when the whole list resolved, so callers need not test single
 * pointers.
 */
#include "GlLibrary.h"

#include "SdlLibrary.h"
#include "platform/core/Errors.h"

#include <string>

namespace vanta {

GlLibrary LoadGl() {
    GlLibrary gl{};
#define VANTA_GL_RESOLVE(name)                                                                               \
    gl.name = reinterpret_cast<decltype(gl.name)>(Sdl().GL_GetProcAddress("gl" #name));                      \
    if (!gl.name) {                                                                                          \
        throw InvalidOperationError("The GL driver has no gl" #name ".");                                    \
    }
    VANTA_GL_FUNCTIONS(VANTA_GL_RESOLVE)
#undef VANTA_GL_RESOLVE
    return gl;
}

} // namespace vanta
