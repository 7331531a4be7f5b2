/*
 * Uploads an image's pixels to a static texture on the first request and returns that texture
 * while the image lives. Entries are keyed by address but hold a weak pointer, so the cache does
 * not keep images alive and Get can replace an entry whose image is gone. The renderer must
 * outlive the cache.
 */
#include "TextureCache.h"

#include "SdlLibrary.h"
#include "platform/core/ConsoleLog.h"

namespace vanta {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : _entries) {
        Sdl().DestroyTexture(entry.Texture);
    }
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<const Image>& image) {
    if (!image || image->Width() <= 0 || image->Height() <= 0) {
        return nullptr;
    }
    auto it = _entries.find(image.get());
    if (it != _entries.end()) {
        // The same address may belong to a newer image once the old one is gone.
        if (!it->second.Source.expired()) {
            return it->second.Texture;
        }
        Sdl().DestroyTexture(it->second.Texture);
        _entries.erase(it);
    }
    SDL_Texture* texture = Sdl().CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                               image->Width(), image->Height());
    if (!texture) {
        ConsoleLog::LogError(std::string("Cannot make a texture of a sprite: ") + Sdl().GetError());
        return nullptr;
    }
    // The last argument is the bytes per row, 256 for an image 64 wide. The pixels are copied only
    // here, so later changes to them would not show.
    Sdl().UpdateTexture(texture, nullptr, image->Pixels().data(), image->Width() * 4);
    Sdl().SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _entries.emplace(image.get(), Entry{image, texture});
    return texture;
}

void TextureCache::DropExpired() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.Source.expired()) {
            Sdl().DestroyTexture(it->second.Texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace vanta
