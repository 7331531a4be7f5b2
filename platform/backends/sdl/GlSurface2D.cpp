/*
 * Collects triangles in pixel coordinates and sends them to GL in batches. Fill goes through Copy,
 * Copy through Triangles, and Triangles through Add, which flushes whenever the texture changes;
 * the owner flushes what is left at the end of the frame. Texture ids travel as Texture2D handles,
 * and a null handle means the white texture, so textured and plain shapes share one shader.
 * BeginFrame must set the frame size before drawing, as Flush turns pixels into clip space with
 * it.
 */
#include "GlSurface2D.h"

#include "SdlLibrary.h"

#include <cstddef>

namespace vanta {

namespace {

// uScale is 2 over the frame size, which maps pixels to the range -1 to 1. In a frame 800 wide, x
// = 0 gives -1, 400 gives 0 and 800 gives 1. y is subtracted from 1 because pixel rows run down
// while clip space runs up.
const char* VertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x * uScale.x - 1.0, 1.0 - aPosition.y * uScale.y, 0.0, 1.0);
}
)";

const char* FragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 color;
void main() {
    color = texture(uTexture, vUv) * vColor;
}
)";

} // namespace

GLuint GlSurface2D::MakeTexture(const GlLibrary& gl, int width, int height, const void* pixels, int pitch) {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    // Nearest, as SDL's renderer samples, so both painters show a sprite alike.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // GL's default minifying filter reads mipmaps, and a texture with just level 0 would then
    // count as incomplete; setting both filters avoids that.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row length is counted in pixels, hence the division by 4. A surface 13 pixels wide with a
    // pitch of 64 bytes has a row length of 16, so the 3 padding pixels are skipped. It is context
    // state, so it goes back to 0 after the upload.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return id;
}

GlSurface2D::GlSurface2D(const GlLibrary& gl)
    : _gl(gl), _program(gl, VertexShader, FragmentShader), _scale(_program.Uniform("uScale")),
      _sprites(
          [&gl](const Image& image) {
              return AsTexture(
                  MakeTexture(gl, image.Width(), image.Height(), image.Pixels().data(), image.Width() * 4));
          },
          [&gl](Texture2D texture) {
              GLuint id = AsId(texture);
              gl.DeleteTextures(1, &id);
          }) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = MakeTexture(gl, 1, 1, white, 4);
    _program.Use();
    _gl.Uniform1i(_program.Uniform("uTexture"), 0);
    _gl.GenVertexArrays(1, &_vao);
    _gl.GenBuffers(1, &_buffer);
    // The vertex array remembers the layout and the buffer each attribute reads from, so Flush
    // only has to bind it. A vertex is 20 bytes: position at 0, texture coordinates at 8, colour
    // at 16.
    _gl.BindVertexArray(_vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    _gl.EnableVertexAttribArray(0);
    _gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, X)));
    _gl.EnableVertexAttribArray(1);
    _gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, U)));
    _gl.EnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    _gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(Vertex, R)));
    _gl.BindVertexArray(0);
}

GlSurface2D::~GlSurface2D() {
    _gl.DeleteBuffers(1, &_buffer);
    _gl.DeleteVertexArrays(1, &_vao);
    _gl.DeleteTextures(1, &_white);
}

void GlSurface2D::BeginFrame(int width, int height) {
    // At least 1, because Flush divides by both.
    _width = std::max(1, width);
    _height = std::max(1, height);
    _vertices.clear();
}

Texture2D GlSurface2D::MakeText(SDL_Surface* pixels) {
    // Brings the pixels to the byte order MakeTexture uploads. The converted copy is freed here;
    // the caller's surface is left alone.
    SDL_Surface* rgba = Sdl().ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return nullptr;
    }
    GLuint id = MakeTexture(_gl, rgba->w, rgba->h, rgba->pixels, rgba->pitch);
    Sdl().FreeSurface(rgba);
    return AsTexture(id);
}

void GlSurface2D::DropText(Texture2D texture) {
    GLuint id = AsId(texture);
    _gl.DeleteTextures(1, &id);
}

void GlSurface2D::Add(GLuint texture, const SDL_Vertex& v) {
    // Flushing before the switch keeps the drawing order, so later shapes still cover earlier
    // ones. Quads with textures A, A, B, A become three draws of 12, 6 and 6 vertices.
    if (texture != _texture) {
        Flush();
        _texture = texture;
    }
    _vertices.push_back({v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y, v.color.r, v.color.g,
                         v.color.b, v.color.a});
}

void GlSurface2D::Triangles(Texture2D texture, const SDL_Vertex* vertices, int count, const int* indices,
                            int indexCount) {
    const GLuint id = texture ? AsId(texture) : _white;
    if (indices) {
        for (int i = 0; i < indexCount; ++i) {
            if (indices[i] >= 0 && indices[i] < count) {
                Add(id, vertices[indices[i]]);
            }
        }
    } else {
        // Takes whole triangles only: with 7 vertices the loop runs for 0 and 3, and the seventh
        // is left out.
        for (int i = 0; i + 2 < count; i += 3) {
            Add(id, vertices[i]);
            Add(id, vertices[i + 1]);
            Add(id, vertices[i + 2]);
        }
    }
}

void GlSurface2D::Copy(Texture2D texture, const SDL_FRect& area, SDL_Color color) {
    const float x0 = area.x, y0 = area.y, x1 = area.x + area.w, y1 = area.y + area.h;
    const SDL_Vertex corners[4] = {{{x0, y0}, color, {0, 0}},
                                   {{x1, y0}, color, {1, 0}},
                                   {{x1, y1}, color, {1, 1}},
                                   {{x0, y1}, color, {0, 1}}};
    // Two triangles sharing the diagonal from top left to bottom right; the four corners become
    // six vertices in the batch.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    Triangles(texture, corners, 4, indices, 6);
}

void GlSurface2D::Fill(const SDL_FRect& area, SDL_Color color) {
    Copy(nullptr, area, color);
}

void GlSurface2D::Flush() {
    if (_vertices.empty()) {
        return;
    }
    // The world painter draws in the same context, so the state this draw depends on is set again
    // each time.
    _program.Use();
    _gl.Uniform2f(_scale, 2.0f / static_cast<float>(_width), 2.0f / static_cast<float>(_height));
    _gl.Disable(GL_DEPTH_TEST);
    _gl.Disable(GL_CULL_FACE);
    _gl.Enable(GL_BLEND);
    // SDL's blend mode: colour by source alpha, and alpha over what is there.
    _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindTexture(GL_TEXTURE_2D, _texture);
    _gl.BindVertexArray(_vao);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _buffer);
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                   _vertices.data(), GL_STREAM_DRAW);
    _gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    _gl.BindVertexArray(0);
    // Without this the next flush would draw the same triangles again.
    _vertices.clear();
}

} // namespace vanta
