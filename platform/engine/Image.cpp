/*
 * Keeps an image as one packed buffer of RGBA bytes, row after row, and converts it to and from
 * PNG through libpng's simplified API. Single-pixel access finds its bytes through a
 * bounds-checked offset, while the PNG code passes the whole buffer at once. Loading reads a file
 * into memory and then decodes it; saving encodes in memory and then writes. PNG failures are
 * thrown as IOError.
 */
#include "Image.h"

#include "platform/core/Errors.h"
#include "platform/core/FileContents.h"

#include <png.h>

#include <fstream>

namespace vanta {

Image::Image(int width, int height) : _width(width), _height(height) {
    if (width < 0 || height < 0) {
        throw ArgumentOutOfRangeError(width < 0 ? "width" : "height");
    }
    // Widened before multiplying so that large dimensions do not overflow int. The zeros make a
    // new image transparent black.
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

std::size_t Image::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw IndexOutOfRangeError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                   ") is outside the image.");
    }
    // Index of the pixel's red byte; green, blue and alpha follow. In an image 10 wide, pixel (3,
    // 2) is at (2 * 10 + 3) * 4 = 92.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
}

Color Image::GetPixel(int x, int y) const {
    std::size_t at = Offset(x, y);
    return Color(_pixels[at] / 255.0f, _pixels[at + 1] / 255.0f, _pixels[at + 2] / 255.0f,
                 _pixels[at + 3] / 255.0f);
}

void Image::SetPixel(int x, int y, Color color) {
    std::size_t at = Offset(x, y);
    // Clamps, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128, which GetPixel
    // returns as about 0.502. Values beyond 0..1 are stored as 0 or 255.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    _pixels[at] = byte(color.r);
    _pixels[at + 1] = byte(color.g);
    _pixels[at + 2] = byte(color.b);
    _pixels[at + 3] = byte(color.a);
}

void Image::Fill(Color color) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            SetPixel(x, y, color);
        }
    }
}

namespace {
// Frees what libpng holds and reports why it stopped.
[[noreturn]] void FailPng(png_image& png) {
    std::string message = png.message;
    png_image_free(&png);
    throw IOError("Not a readable PNG: " + message);
}

// Reads the header; png is then ready to be finished or freed.
void BeginPngRead(png_image& png, const std::vector<std::uint8_t>& bytes) {
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        FailPng(png);
    }
}
} // namespace

Image Image::DecodePng(const std::vector<std::uint8_t>& bytes) {
    png_image png{};
    BeginPngRead(png, bytes);
    // Asks libpng to convert whatever the file holds to four 8-bit channels, matching the buffer.
    // The row stride of 0 below means rows without padding.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image._pixels.data(), 0, nullptr)) {
        FailPng(png);
    }
    return image;
}

Image::Size Image::ReadPngSize(const std::vector<std::uint8_t>& bytes) {
    png_image png{};
    BeginPngRead(png, bytes);
    const Size size{static_cast<int>(png.width), static_cast<int>(png.height)};
    // No finishing read follows here to release libpng's state, so it is freed by hand.
    png_image_free(&png);
    return size;
}

std::vector<std::uint8_t> Image::ReadFileBytes(const std::filesystem::path& file) {
    const std::optional<std::string> contents = ReadFileContents(file);
    if (!contents) {
        throw IOError("Cannot read '" + file.string() + "'.");
    }
    return {contents->begin(), contents->end()};
}

Image Image::LoadPng(const std::filesystem::path& file) {
    // Kept outside the try because its error already names the file; decoding errors do not and
    // get the name added.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    try {
        return DecodePng(bytes);
    } catch (const IOError& error) {
        throw IOError("'" + file.string() + "': " + error.what());
    }
}

std::vector<std::uint8_t> Image::EncodePng() const {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(_width);
    png.height = static_cast<png_uint_32>(_height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the data and
    // updates size to the bytes used.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, _pixels.data(), 0, nullptr)) {
        throw IOError(std::string("Cannot encode PNG: ") + png.message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, _pixels.data(), 0, nullptr)) {
        throw IOError(std::string("Cannot encode PNG: ") + png.message);
    }
    bytes.resize(size);
    return bytes;
}

void Image::SavePng(const std::filesystem::path& file) const {
    // Encoded before the file is opened, since opening truncates it: a failed encode leaves an
    // existing file intact.
    auto bytes = EncodePng();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw IOError("Cannot write '" + file.string() + "'.");
    }
}

} // namespace vanta
