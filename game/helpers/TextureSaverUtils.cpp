/*
 * Copies an image into a square and writes PNG files to the persistent data folder. The copy is
 * unscaled and anchored at the bottom left; the resolution overload of SaveTexture makes that
 * square first, then saves it through the other overload.
 */
#include "TextureSaverUtils.h"

#include "platform/core/Errors.h"
#include "platform/engine/Application.h"

#include <algorithm>
#include <cstring>

vanta::Image TextureSaverUtils::GetRenderTextureSnapshotToTexture2D(const vanta::Image& rTex,
                                                                    int resolution) {
    if (resolution < 1) {
        throw vanta::ArgumentOutOfRangeError("resolution", "The resolution must be at least 1 pixel.");
    }
    vanta::Image texture(resolution, resolution);
    // Taking the smaller extent keeps the copy inside both images; a smaller source covers only
    // part of the square.
    const int width = std::min(rTex.Width(), resolution);
    const int height = std::min(rTex.Height(), resolution);
    // Image rows run from the top, so the bottom rows of both line up.
    for (int y = 0; y < height; ++y) {
        // With a source 100 rows high and resolution 64, y = 0 copies row 99 to row 63.
        const int sourceRow = rTex.Height() - 1 - y;
        const int targetRow = resolution - 1 - y;
        // Each offset uses its own image's width as the row length, at four bytes per pixel.
        std::memcpy(texture.Pixels().data() + static_cast<std::size_t>(targetRow) * resolution * 4,
                    rTex.Pixels().data() + static_cast<std::size_t>(sourceRow) * rTex.Width() * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return texture;
}

void TextureSaverUtils::SaveTexture(const vanta::Image& texture2D, const std::string& name) {
    texture2D.SavePng(vanta::Application::PersistentDataPath() / ("SavedScreen" + name + ".png"));
}

void TextureSaverUtils::SaveTexture(const vanta::Image& renderTexture, int resolution,
                                    const std::string& name) {
    SaveTexture(GetRenderTextureSnapshotToTexture2D(renderTexture, resolution), name);
}
