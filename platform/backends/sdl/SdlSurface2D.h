#pragma once
// The 2D surface on SDL's renderer: each call is one renderer call, so what the CPU painter
// draws stays what it drew (screenshots and replays keep their bytes).
#include "Surface2D.h"
#include "TextureCache.h"

namespace vanta {

class SdlSurface2D final : public Surface2D {
public:
    explicit SdlSurface2D(SDL_Renderer* renderer);

    // The sprites' cache, which the world painter shares.
    TextureCache& Sprites() { return _sprites; }

    Texture2D Sprite(const std::shared_ptr<const Image>& image) override { return _sprites.Get(image); }
    Texture2D MakeText(SDL_Surface* pixels) override;
    void DropText(Texture2D texture) override;
    void Triangles(Texture2D texture, const SDL_Vertex* vertices, int count, const int* indices,
                   int indexCount) override;
    void Copy(Texture2D texture, const SDL_FRect& area, SDL_Color color) override;
    void Fill(const SDL_FRect& area, SDL_Color color) override;

private:
    SDL_Renderer* _renderer;
    TextureCache _sprites;
};

} // namespace vanta
