#pragma once
// Draws the canvases' draw list in its order over the world: images as tinted sprites or plain
// rectangles (filled images only in part), texts with the text painter, everything faded by its
// canvas groups.
#include "TextPainter.h"
#include "TextureCache.h"

#include <SDL.h>

#include <vector>

namespace vanta {

class Engine;

class UiPainter {
public:
    UiPainter(SDL_Renderer* renderer, TextureCache& textures, TextPainter& text)
        : _renderer(renderer), _textures(textures), _text(text) {}
    // height: of the target in pixels, to turn the UI's bottom-left origin into SDL's top-left.
    void Draw(Engine& engine, int height);

private:
    // uv: u0, v0, u1, v1 of the texture (rows from the top).
    void DrawQuad(SDL_Texture* texture, const SDL_FRect& area, const SDL_FRect& uv, SDL_Color color);
    // The part of area swept clockwise from the top by fill (0 to 1) of a full turn.
    void DrawRadial(SDL_Texture* texture, const SDL_FRect& area, float fill, SDL_Color color);

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    TextPainter& _text;
    std::vector<SDL_Vertex> _vertices;
};

} // namespace vanta
