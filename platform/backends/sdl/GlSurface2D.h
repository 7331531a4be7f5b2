#pragma once
// The 2D surface of the GL painter: triangles gather in one vertex buffer and go out as one draw
// per run of the same texture, so a screen of UI quads costs a few draws rather than one each.
#include "GlLibrary.h"
#include "GlProgram.h"
#include "Surface2D.h"
#include "TextureCache.h"

#include <vector>

namespace vanta {

class GlSurface2D final : public Surface2D {
public:
    explicit GlSurface2D(const GlLibrary& gl);
    ~GlSurface2D() override;
    GlSurface2D(const GlSurface2D&) = delete;
    GlSurface2D& operator=(const GlSurface2D&) = delete;

    // The sprites' cache, which the world painter shares.
    TextureCache& Sprites() { return _sprites; }
    // Pixels of the frame being drawn.
    void BeginFrame(int width, int height);
    // Draws what is gathered.
    void Flush();

    Texture2D Sprite(const std::shared_ptr<const Image>& image) override { return _sprites.Get(image); }
    Texture2D MakeText(SDL_Surface* pixels) override;
    void DropText(Texture2D texture) override;
    void Triangles(Texture2D texture, const SDL_Vertex* vertices, int count, const int* indices,
                   int indexCount) override;
    void Copy(Texture2D texture, const SDL_FRect& area, SDL_Color color) override;
    void Fill(const SDL_FRect& area, SDL_Color color) override;

    // A texture of RGBA pixels, rows from the top; pitch in bytes. 0 on failure.
    static GLuint MakeTexture(const GlLibrary& gl, int width, int height, const void* pixels, int pitch);
    static Texture2D AsTexture(GLuint id) {
        return reinterpret_cast<Texture2D>(static_cast<std::uintptr_t>(id));
    }
    static GLuint AsId(Texture2D texture) {
        return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(texture));
    }
    // Plain white, for what has no texture.
    GLuint White() const { return _white; }

private:
    struct Vertex {
        float X, Y, U, V;
        std::uint8_t R, G, B, A;
    };
    void Add(GLuint texture, const SDL_Vertex& v);

    const GlLibrary& _gl;
    GlProgram _program;
    GLint _scale;
    GLuint _white = 0;
    GLuint _vao = 0, _buffer = 0;
    TextureCache _sprites;
    std::vector<Vertex> _vertices;
    GLuint _texture = 0;
    int _width = 1, _height = 1;
};

} // namespace vanta
