/*
 * Holds one list of GL function names and builds a table of function pointers from it. The list is
 * a macro that takes another macro, so the struct here and the lookup in LoadGl both expand from
 * it and cannot drift apart. The GLES header supplies types and constants, while calls go through
 * a GlLibrary value, as in gl.Clear(mask). LoadGl needs a current context, so a painter creates
 * its context first, loads the table next and then hands it by reference to the objects that draw.
 */
#pragma once
// The OpenGL ES 3.0 functions the GL painter calls, looked up through SDL once a context is
// current: nothing links against a GL library, so a machine without one still runs the game
// (on SDL's renderer).
#include <GLES3/gl3.h>

namespace vanta {

// X is applied once to each name, written without its gl prefix because the users of the list add
// that themselves: Clear becomes the member Clear, the type of ::glClear and the lookup string
// "glClear". To call another GL function, add its name here and both the member and its lookup
// follow. The name must be one that gl3.h declares, or the member's type does not compile. Each
// entry is also a requirement, since LoadGl throws when a single one cannot be found, so an entry
// nobody calls could still turn a driver away.
#define VANTA_GL_FUNCTIONS(X)                                                                                \
    X(ActiveTexture)                                                                                         \
    X(AttachShader)                                                                                          \
    X(BindBuffer)                                                                                            \
    X(BindFramebuffer)                                                                                       \
    X(BindRenderbuffer)                                                                                      \
    X(BindTexture)                                                                                           \
    X(BindVertexArray)                                                                                       \
    X(BlendFuncSeparate)                                                                                     \
    X(BufferData)                                                                                            \
    X(CheckFramebufferStatus)                                                                                \
    X(Clear)                                                                                                 \
    X(ClearColor)                                                                                            \
    X(CompileShader)                                                                                         \
    X(CreateProgram)                                                                                         \
    X(CreateShader)                                                                                          \
    X(DeleteBuffers)                                                                                         \
    X(DeleteFramebuffers)                                                                                    \
    X(DeleteProgram)                                                                                         \
    X(DeleteRenderbuffers)                                                                                   \
    X(DeleteShader)                                                                                          \
    X(DeleteTextures)                                                                                        \
    X(DeleteVertexArrays)                                                                                    \
    X(DepthFunc)                                                                                             \
    X(DepthMask)                                                                                             \
    X(DepthRangef)                                                                                           \
    X(Disable)                                                                                               \
    X(DrawArrays)                                                                                            \
    X(DrawElementsInstanced)                                                                                 \
    X(Enable)                                                                                                \
    X(EnableVertexAttribArray)                                                                               \
    X(FramebufferRenderbuffer)                                                                               \
    X(FrontFace)                                                                                             \
    X(GenBuffers)                                                                                            \
    X(GenFramebuffers)                                                                                       \
    X(GenRenderbuffers)                                                                                      \
    X(GenTextures)                                                                                           \
    X(GenVertexArrays)                                                                                       \
    X(GetProgramInfoLog)                                                                                     \
    X(GetProgramiv)                                                                                          \
    X(GetShaderInfoLog)                                                                                      \
    X(GetShaderiv)                                                                                           \
    X(GetString)                                                                                             \
    X(GetUniformLocation)                                                                                    \
    X(LinkProgram)                                                                                           \
    X(PixelStorei)                                                                                           \
    X(ReadPixels)                                                                                            \
    X(RenderbufferStorage)                                                                                   \
    X(ShaderSource)                                                                                          \
    X(TexImage2D)                                                                                            \
    X(TexParameteri)                                                                                         \
    X(Uniform1i)                                                                                             \
    X(Uniform2f)                                                                                             \
    X(Uniform3f)                                                                                             \
    X(Uniform4f)                                                                                             \
    X(UniformMatrix4fv)                                                                                      \
    X(UseProgram)                                                                                            \
    X(VertexAttribDivisor)                                                                                   \
    X(VertexAttribPointer)                                                                                   \
    X(Viewport)

// A plain table of pointers that owns nothing: copying it copies the addresses, and destroying it
// releases no GL object. The surface and the shader program keep a reference to it and call
// through it in their destructors, so the table has to outlive them, and the context has to be
// current whenever a call is made. A value-initialised table holds null pointers until LoadGl has
// filled it.
struct GlLibrary {
// The type comes from the header's own declaration, so arguments are checked as in a direct call
// and the calling convention is right on each platform. For Clear this gives a pointer to a
// function taking a GLbitfield and returning nothing. decltype does not evaluate its operand, so
// naming ::glClear here creates no reference for the linker to resolve. The leading :: makes the
// lookup start at global scope, where the GL header declares its functions.
#define VANTA_GL_MEMBER(name) decltype(&::gl##name) name;
    // Expands to one member per listed name, in list order. The helper macro is dropped right
    // after, so it does not leak into files that include this header.
    VANTA_GL_FUNCTIONS(VANTA_GL_MEMBER)
#undef VANTA_GL_MEMBER
};

// Looks every function up in the current context. Throws InvalidOperationError naming the first
// one missing.
GlLibrary LoadGl();

} // namespace vanta
