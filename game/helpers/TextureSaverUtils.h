#pragma once
// Pictures of a render target saved as PNG files in the persistent data folder. A render
// target is handed over as its RGBA pixels (what a front or renderer drew into it).
#include "platform/engine/Image.h"

#include <string>

class TextureSaverUtils {
public:
    // A resolution x resolution RGBA texture holding the target's pixels. As on screen, (0, 0)
    // is the bottom-left corner: a target smaller than the texture fills its lower-left part,
    // and of a larger one the lower-left part is kept. Throws ArgumentOutOfRangeError for a
    // resolution below 1.
    static vanta::Image GetRenderTextureSnapshotToTexture2D(const vanta::Image& rTex, int resolution);
    // Writes <persistent data folder>/SavedScreen<name>.png, replacing it. Throws IOError when
    // the file cannot be written.
    static void SaveTexture(const vanta::Image& texture2D, const std::string& name);
    static void SaveTexture(const vanta::Image& renderTexture, int resolution, const std::string& name);
};
