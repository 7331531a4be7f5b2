#pragma once
// Draws the canvases' draw list in its order over the world: images as tinted sprites or plain
// rectangles (filled images only in part), texts with the text painter, everything faded by its
// canvas groups.
#include "Surface2D.h"
#include "TextPainter.h"

#include <SDL.h>

#include <vector>

namespace vanta {

class Engine;

class UiPainter {
public:
    UiPainter(Surface2D& surface, TextPainter& text) : _surface(surface), _text(text) {}
    // height: of the target in pixels, to turn the UI's bottom-left origin into SDL's top-left.
    void Draw(Engine& engine, int height);

private:
    // uv: u0, v0, u1, v1 of the texture (rows from the top).
    void DrawQuad(Texture2D texture, const SDL_FRect& area, const SDL_FRect& uv, SDL_Color color);
    // The part of area swept clockwise from the top by fill (0 to 1) of a full turn.
    void DrawRadial(Texture2D texture, const SDL_FRect& area, float fill, SDL_Color color);

    Surface2D& _surface;
    TextPainter& _text;
    std::vector<SDL_Vertex> _vertices;
};

} // namespace vanta
