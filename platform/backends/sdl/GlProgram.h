#pragma once
// A linked GLSL ES 3.00 program of a vertex and a fragment shader.
#include "GlLibrary.h"

namespace vanta {

class GlProgram {
public:
    // Throws InvalidOperationError with the driver's log when a shader does not compile or link.
    GlProgram(const GlLibrary& gl, const char* vertex, const char* fragment);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { _gl.UseProgram(_id); }
    GLint Uniform(const char* name) const { return _gl.GetUniformLocation(_id, name); }

private:
    GLuint Compile(GLenum kind, const char* source);

    const GlLibrary& _gl;
    GLuint _id = 0;
};

} // namespace vanta
