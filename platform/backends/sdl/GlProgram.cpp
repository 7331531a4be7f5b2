/*
 * Compiles two shaders, links them into a program and owns that program until destruction. Each
 * failure path deletes what was made so far and then throws with the driver's log, because the
 * destructor does not run for a constructor that throws.
 */
#include "GlProgram.h"

#include "platform/core/Errors.h"

#include <string>

namespace vanta {

GLuint GlProgram::Compile(GLenum kind, const char* source) {
    GLuint shader = _gl.CreateShader(kind);
    _gl.ShaderSource(shader, 1, &source, nullptr);
    _gl.CompileShader(shader);
    GLint compiled = 0;
    _gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // The log is cut to fit 1024 bytes, and zero-filling keeps it a valid string if the driver
        // writes nothing.
        char log[1024] = {};
        _gl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        _gl.DeleteShader(shader);
        throw InvalidOperationError(std::string("A shader does not compile: ") + log);
    }
    return shader;
}

GlProgram::GlProgram(const GlLibrary& gl, const char* vertex, const char* fragment) : _gl(gl) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        _gl.DeleteShader(vs);
        throw;
    }
    _id = _gl.CreateProgram();
    _gl.AttachShader(_id, vs);
    _gl.AttachShader(_id, fs);
    _gl.LinkProgram(_id);
    // Once linked, the program no longer needs them. GL keeps an attached shader until the program
    // itself is deleted, so this only marks them for release.
    _gl.DeleteShader(vs);
    _gl.DeleteShader(fs);
    GLint linked = 0;
    _gl.GetProgramiv(_id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        _gl.GetProgramInfoLog(_id, sizeof(log), nullptr, log);
        _gl.DeleteProgram(_id);
        throw InvalidOperationError(std::string("The shaders do not link: ") + log);
    }
}

GlProgram::~GlProgram() {
    _gl.DeleteProgram(_id);
}

} // namespace vanta
