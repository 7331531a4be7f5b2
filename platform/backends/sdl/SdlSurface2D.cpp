/*
 * Draws textures, triangles and filled rectangles through an SDL_Renderer. Sprite textures come
 * from a cache that is given one function to make a texture and one to destroy it, while text
 * textures belong to the caller until DropText.
 */
#include "SdlSurface2D.h"

#include "SdlLibrary.h"
#include "platform/core/ConsoleLog.h"

namespace vanta {

namespace {
SDL_Texture* Sdl2(Texture2D texture) {
    return static_cast<SDL_Texture*>(texture);
}
} // namespace

SdlSurface2D::SdlSurface2D(SDL_Renderer* renderer)
    : _renderer(renderer),
      _sprites(
          [renderer](const Image& image) -> Texture2D {
              // RGBA32 means the bytes R, G, B, A in memory order on any machine, four to a pixel.
              // The row length passed below follows from that: a sprite 64 pixels wide has rows of
              // 256 bytes.
              SDL_Texture* texture = Sdl().CreateTexture(
                  renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.Width(), image.Height());
              if (!texture) {
                  ConsoleLog::LogError(std::string("Cannot make a texture of a sprite: ") + Sdl().GetError());
                  return nullptr;
              }
              Sdl().UpdateTexture(texture, nullptr, image.Pixels().data(), image.Width() * 4);
              Sdl().SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
              return texture;
          },
          [](Texture2D texture) { Sdl().DestroyTexture(Sdl2(texture)); }) {}

Texture2D SdlSurface2D::MakeText(SDL_Surface* pixels) {
    SDL_Texture* texture = Sdl().CreateTextureFromSurface(_renderer, pixels);
    if (texture) {
        Sdl().SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

void SdlSurface2D::DropText(Texture2D texture) {
    Sdl().DestroyTexture(Sdl2(texture));
}

void SdlSurface2D::Triangles(Texture2D texture, const SDL_Vertex* vertices, int count, const int* indices,
                             int indexCount) {
    // Governs untextured triangles; textured ones blend by the mode set on their texture when it
    // was made.
    Sdl().SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    Sdl().RenderGeometry(_renderer, Sdl2(texture), vertices, count, indices, indexCount);
}

void SdlSurface2D::Copy(Texture2D texture, const SDL_FRect& area, SDL_Color color) {
    // The tint stays on the texture after the call, so it is set before every copy; otherwise a
    // shared texture would keep the colour of its previous use.
    Sdl().SetTextureColorMod(Sdl2(texture), color.r, color.g, color.b);
    Sdl().SetTextureAlphaMod(Sdl2(texture), color.a);
    Sdl().RenderCopyF(_renderer, Sdl2(texture), nullptr, &area);
}

void SdlSurface2D::Fill(const SDL_FRect& area, SDL_Color color) {
    Sdl().SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    Sdl().SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    Sdl().RenderFillRectF(_renderer, &area);
}

} // namespace vanta
