#pragma once
// Draws UTF-8 text with one TrueType font at any pixel size, wrapped to a width and placed
// inside a rectangle. Rendered lines are kept as textures while they are drawn every frame.
#include "Surface2D.h"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace vanta {

enum class TextHorizontal { Left, Center, Right };
enum class TextVertical { Top, Middle, Bottom };

struct TextPlacement {
    TextHorizontal Horizontal = TextHorizontal::Left;
    TextVertical Vertical = TextVertical::Top;
};

class TextPainter {
public:
    // A font that cannot be opened is reported once in the console log; text is then left out.
    TextPainter(Surface2D& surface, const std::filesystem::path& font);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // area in window pixels, origin top-left; colour with alpha.
    void Draw(const std::string& text, int pixelSize, const SDL_FRect& area, TextPlacement placement,
              SDL_Color color);
    // The size of the drawn text in pixels, wrapped to wrapWidth (0: only at line breaks); 0 x 0
    // for empty text or without a font.
    SDL_Point Measure(const std::string& text, int pixelSize, int wrapWidth);
    // Frees the textures not drawn since the last call.
    void EndFrame();

private:
    using Key = std::tuple<std::string, int, int, TextHorizontal>;
    struct Entry {
        Texture2D Texture;
        int Width, Height;
        bool Used;
    };
    Entry* Render(const Key& key);

    Surface2D& _surface;
    TTF_Font* _font = nullptr;
    std::map<Key, Entry> _entries;
};

} // namespace vanta
