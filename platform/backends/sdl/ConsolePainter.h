#pragma once
// Draws the open developer console over the top part of the frame: the last output lines, the
// candidates of the last tab, and the line being typed with its cursor.
#include "Surface2D.h"
#include "TextPainter.h"

#include <SDL.h>

namespace vanta {

class ConsoleOverlay;

class ConsolePainter {
public:
    ConsolePainter(Surface2D& surface, TextPainter& text) : _surface(surface), _text(text) {}
    void Draw(const ConsoleOverlay& overlay, int width, int height);

private:
    Surface2D& _surface;
    TextPainter& _text;
};

} // namespace vanta
