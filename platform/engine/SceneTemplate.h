#pragma once
// An object tree read from a template file under the assets folder, ready to instantiate.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace vanta {

class SceneTemplate {
public:
    SceneTemplate(std::string assetPath, nlohmann::json root)
        : _assetPath(std::move(assetPath)), _root(std::move(root)) {}
    // As written in scene files, e.g. "templates/Car.json".
    const std::string& AssetPath() const { return _assetPath; }
    const nlohmann::json& Root() const { return _root; }

private:
    std::string _assetPath;
    nlohmann::json _root;
};

using TemplateRef = std::shared_ptr<const SceneTemplate>;

// Reads each template file once.
class SceneTemplateCache {
public:
    explicit SceneTemplateCache(std::filesystem::path assetsDirectory)
        : _assets(std::move(assetsDirectory)) {}
    // Throws SceneLoadError when the file is missing or not a JSON object.
    TemplateRef Get(const std::string& assetPath);

private:
    std::filesystem::path _assets;
    std::map<std::string, TemplateRef> _templates;
};

} // namespace vanta
