#pragma once
// Textures of engine images (sprites), made on first use and kept while the image lives; the
// painter that owns the cache says how its textures are made and freed.
#include "Surface2D.h"
#include "platform/engine/Image.h"

#include <functional>
#include <map>
#include <memory>

namespace vanta {

class TextureCache {
public:
    // make returns nullptr when it cannot make a texture (and says why itself).
    TextureCache(std::function<Texture2D(const Image&)> make, std::function<void(Texture2D)> destroy)
        : _make(std::move(make)), _destroy(std::move(destroy)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // nullptr for an empty image or when the texture cannot be made.
    Texture2D Get(const std::shared_ptr<const Image>& image);
    // Frees the textures of images that are gone.
    void DropExpired();

private:
    struct Entry {
        std::weak_ptr<const Image> Source;
        Texture2D Texture;
    };
    std::function<Texture2D(const Image&)> _make;
    std::function<void(Texture2D)> _destroy;
    std::map<const Image*, Entry> _entries;
};

} // namespace vanta
