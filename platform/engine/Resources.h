#pragma once
// Text documents and sprites shipped under the assets folder, looked up by name without
// extension ("config", "icons/skin_3"). Names cannot leave the assets folder.
#include "Image.h"
#include "platform/core/AsyncOperation.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vanta {

class Resource {
public:
    explicit Resource(std::string name) : _name(std::move(name)) {}
    virtual ~Resource() = default;
    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

class TextAsset final : public Resource {
public:
    TextAsset(std::string name, std::string text) : Resource(std::move(name)), _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

class Sprite final : public Resource {
public:
    Sprite(std::string name, std::shared_ptr<const Image> texture)
        : Resource(std::move(name)), _texture(std::move(texture)), _width(_texture ? _texture->Width() : 0),
          _height(_texture ? _texture->Height() : 0) {}
    // Decodes the PNG when its pixels are first asked for: a scene holds many sprites that a
    // headless run or a closed screen never draws. Width and height are the PNG header's.
    Sprite(std::string name, std::vector<std::uint8_t> png, Image::Size size)
        : Resource(std::move(name)), _png(std::move(png)), _width(size.Width), _height(size.Height) {}
    // nullptr when the PNG's pixels do not decode, which is logged once.
    const std::shared_ptr<const Image>& Texture() const;
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    mutable std::once_flag _decoded;
    mutable std::vector<std::uint8_t> _png;
    mutable std::shared_ptr<const Image> _texture;
    int _width, _height;
};

// Completes on a frame after the one that asked; Asset() is nullptr when nothing was found.
class ResourceRequest final : public AsyncOperation {
public:
    const std::shared_ptr<const Resource>& Asset() const { return _asset; }
    template <typename T> std::shared_ptr<const T> AssetAs() const {
        return std::dynamic_pointer_cast<const T>(_asset);
    }

private:
    friend class Engine;
    void Finish(std::shared_ptr<const Resource> asset) {
        _asset = std::move(asset);
        Complete();
    }
    std::shared_ptr<const Resource> _asset;
};

class Resources {
public:
    // nullptr when there is no such resource.
    static std::shared_ptr<const TextAsset> LoadText(const std::string& name);
    // nullptr when there is no such resource; an unreadable PNG is logged as an error. A file
    // already loaded and still in use gives the same sprite object.
    static std::shared_ptr<const Sprite> LoadSprite(const std::string& name);
    static std::shared_ptr<ResourceRequest> LoadTextAsync(const std::string& name);
    static std::shared_ptr<ResourceRequest> LoadSpriteAsync(const std::string& name);
};

} // namespace vanta
