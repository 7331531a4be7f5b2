/*
 * Finds resource files by name under the assets folder or the generated one, and wraps them as
 * text or sprite objects. A name with no file gives nullptr silently, while a file that is found
 * but cannot be read is logged as well. Sprites are shared per file through weak references and
 * decode their pixels on the first call to Texture. The async variants hand the request to the
 * engine.
 */
#include "Resources.h"

#include "Engine.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/FileContents.h"

#include <initializer_list>
#include <map>

namespace vanta {

namespace {
// The file for a resource name, or empty when there is none or the name leaves the assets folders.
std::filesystem::path Locate(const std::string& name, std::initializer_list<const char*> extensions) {
    std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute()) {
        return {};
    }
    // Parts are compared whole, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : relative) {
        if (part == "..") {
            return {};
        }
    }
    const Engine& engine = Engine::Current();
    for (const std::filesystem::path* folder :
         {&engine.AssetsDirectory(), &engine.GeneratedAssetsDirectory()}) {
        if (folder->empty()) {
            continue;
        }
        // Folders come before extensions: "config.txt" in the assets folder wins over
        // "config.json" in the generated one. The extension is appended to the name without a
        // separator.
        for (const char* extension : extensions) {
            std::filesystem::path candidate = *folder / relative;
            candidate += extension;
            if (std::filesystem::is_regular_file(candidate)) {
                return candidate;
            }
        }
    }
    return {};
}
} // namespace

std::shared_ptr<const TextAsset> Resources::LoadText(const std::string& name) {
    auto file = Locate(name, {"", ".json", ".txt"});
    if (file.empty()) {
        return nullptr;
    }
    std::optional<std::string> text = ReadFileContents(file);
    if (!text) {
        ConsoleLog::LogError("Cannot read the resource '" + name + "'.");
        return nullptr;
    }
    return std::make_shared<const TextAsset>(name, std::move(*text));
}

const std::shared_ptr<const Image>& Sprite::Texture() const {
    // Runs once even when several threads ask together. An Error is caught inside, so a failed
    // decode counts as done and later calls return nullptr without another attempt. A sprite built
    // from a ready image has no PNG bytes and keeps its texture.
    std::call_once(_decoded, [this] {
        if (_png.empty()) {
            return;
        }
        try {
            _texture = std::make_shared<const Image>(Image::DecodePng(_png));
        } catch (const Error& error) {
            ConsoleLog::LogError("Cannot load the sprite '" + Name() + "': " + error.what());
        }
        _png = {};
    });
    return _texture;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& name) {
    auto file = Locate(name, {".png", ""});
    if (file.empty()) {
        return nullptr;
    }
    // One sprite object per file while anyone holds it, as every field naming it expects to
    // share it (material sets group renderers by sprite identity).
    static std::map<std::filesystem::path, std::weak_ptr<const Sprite>> loaded;
    // The key is the located file, so "a" and "a.png" can share one sprite, which keeps the name
    // it was first loaded under. An expired entry is loaded again and replaced.
    if (auto sprite = loaded[file].lock()) {
        return sprite;
    }
    try {
        std::vector<std::uint8_t> png = Image::ReadFileBytes(file);
        Image::Size size;
        // The header reader sees only bytes, so the file's path is added to its message here.
        try {
            size = Image::ReadPngSize(png);
        } catch (const IOError& error) {
            throw IOError("'" + file.string() + "': " + error.what());
        }
        auto sprite = std::make_shared<const Sprite>(name, std::move(png), size);
        loaded[file] = sprite;
        return sprite;
    } catch (const Error& error) {
        ConsoleLog::LogError("Cannot load the sprite '" + name + "': " + error.what());
        return nullptr;
    }
}

std::shared_ptr<ResourceRequest> Resources::LoadTextAsync(const std::string& name) {
    return Engine::Current().LoadResourceAsync(name, false);
}

std::shared_ptr<ResourceRequest> Resources::LoadSpriteAsync(const std::string& name) {
    return Engine::Current().LoadResourceAsync(name, true);
}

} // namespace vanta
