#pragma once
// What the 2D painters (the UI, texts, the console) draw with: SDL's renderer, or the GL
// painter's batches. Textures are handles the surface made; coordinates are window pixels from
// the top left.
#include "platform/engine/Image.h"

#include <SDL.h>

#include <memory>

namespace vanta {

// nullptr for none.
using Texture2D = void*;

class Surface2D {
public:
    virtual ~Surface2D() = default;
    // A sprite's texture, kept while its image lives; nullptr for an empty image or on failure.
    virtual Texture2D Sprite(const std::shared_ptr<const Image>& image) = 0;
    // A texture of a rendered text, kept until DropText; nullptr on failure.
    virtual Texture2D MakeText(SDL_Surface* pixels) = 0;
    virtual void DropText(Texture2D texture) = 0;
    // Alpha-blended triangles, textured or not; without indices every three vertices make one.
    virtual void Triangles(Texture2D texture, const SDL_Vertex* vertices, int count, const int* indices,
                           int indexCount) = 0;
    // The whole texture over area, its colours multiplied by colour.
    virtual void Copy(Texture2D texture, const SDL_FRect& area, SDL_Color color) = 0;
    // An alpha-blended rectangle of one colour.
    virtual void Fill(const SDL_FRect& area, SDL_Color color) = 0;
};

} // namespace vanta
