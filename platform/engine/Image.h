#pragma once
// An RGBA image, 8 bits a channel, rows from the top; read from and written to PNG.
#include "platform/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vanta {

class Image {
public:
    Image() = default;
    // Filled with transparent black.
    Image(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::vector<std::uint8_t>& Pixels() { return _pixels; }
    // Throws IndexOutOfRangeError outside the image.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void Fill(Color color);

    // Throws IOError when the file cannot be read or is not a PNG.
    static Image LoadPng(const std::filesystem::path& file);
    static Image DecodePng(const std::vector<std::uint8_t>& bytes);
    // The file's bytes; throws IOError when it cannot be read.
    static std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file);
    // Width and height from a PNG's header, without decoding its pixels; throws IOError when
    // the header is not a PNG's.
    struct Size {
        int Width, Height;
    };
    static Size ReadPngSize(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> EncodePng() const;
    // Throws IOError when the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;

private:
    std::size_t Offset(int x, int y) const;
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _pixels;
};

} // namespace vanta
