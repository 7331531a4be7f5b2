#pragma once
// Text documents and sprites shipped under the assets folder, looked up by name without
// extension ("config", "icons/skin_3"). Names cannot leave the assets folder.
#include "Image.h"
#include "platform/core/AsyncOperation.h"

#include <memory>
#include <string>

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
        : Resource(std::move(name)), _texture(std::move(texture)) {}
    const std::shared_ptr<const Image>& Texture() const { return _texture; }
    int Width() const { return _texture ? _texture->Width() : 0; }
    int Height() const { return _texture ? _texture->Height() : 0; }

private:
    std::shared_ptr<const Image> _texture;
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
