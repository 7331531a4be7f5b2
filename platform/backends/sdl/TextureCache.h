#pragma once
// SDL textures of engine images (sprites), made on first use and kept while the image lives.
#include "platform/engine/Image.h"

#include <SDL.h>

#include <map>
#include <memory>

namespace vanta {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // nullptr for an empty image or when SDL cannot make the texture.
    SDL_Texture* Get(const std::shared_ptr<const Image>& image);
    // Frees the textures of images that are gone.
    void DropExpired();

private:
    struct Entry {
        std::weak_ptr<const Image> Source;
        SDL_Texture* Texture;
    };
    SDL_Renderer* _renderer;
    std::map<const Image*, Entry> _entries;
};

} // namespace vanta
