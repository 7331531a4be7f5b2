#pragma once
// Draws the open developer console over the top part of the frame: the last output lines, the
// candidates of the last tab, and the line being typed with its cursor.
#include "TextPainter.h"

#include <SDL.h>

namespace vanta {

class ConsoleOverlay;

class ConsolePainter {
public:
    ConsolePainter(SDL_Renderer* renderer, TextPainter& text) : _renderer(renderer), _text(text) {}
    void Draw(const ConsoleOverlay& overlay, int width, int height);

private:
    SDL_Renderer* _renderer;
    TextPainter& _text;
};

} // namespace vanta
