#pragma once
// Builds object trees from scene and template files (format: assets/README.md). Objects come
// out detached and not yet woken; the engine attaches them and brings them to life.
#include "Scene.h"
#include "SceneObject.h"
#include "SceneTemplate.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace vanta {

class Engine;

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : _engine(engine) {}
    // Throws SceneLoadError naming the file, the object path and the field.
    std::unique_ptr<Scene> LoadScene(const std::string& name, const std::filesystem::path& file);
    std::unique_ptr<SceneObject> BuildTemplate(const SceneTemplate& original);
    // Parses a JSON file into an object; throws SceneLoadError.
    static nlohmann::json ReadDocument(const std::filesystem::path& file, const std::string& displayName);

private:
    Engine& _engine;
};

} // namespace vanta
