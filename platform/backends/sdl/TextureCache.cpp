/*
 * Keeps one texture for each image, found by the image's address. Entries hold the image weakly,
 * so the cache does not prolong its life, and an entry whose image has died is replaced by Get or
 * removed by DropExpired.
 */
#include "TextureCache.h"

namespace vanta {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : _entries) {
        _destroy(entry.Texture);
    }
}

Texture2D TextureCache::Get(const std::shared_ptr<const Image>& image) {
    if (!image || image->Width() <= 0 || image->Height() <= 0) {
        return nullptr;
    }
    auto it = _entries.find(image.get());
    if (it != _entries.end()) {
        // The same address may belong to a newer image once the old one is gone.
        if (!it->second.Source.expired()) {
            return it->second.Texture;
        }
        _destroy(it->second.Texture);
        _entries.erase(it);
    }
    Texture2D texture = _make(*image);
    // A failed make is not remembered, so the next Get for this image tries again.
    if (!texture) {
        return nullptr;
    }
    _entries.emplace(image.get(), Entry{image, texture});
    return texture;
}

void TextureCache::DropExpired() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.Source.expired()) {
            _destroy(it->second.Texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace vanta
