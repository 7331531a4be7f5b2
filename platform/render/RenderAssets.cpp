/*
 * Loads materials from JSON files and sprites through Resources, and keeps each under its name so
 * that later requests get the same object. Scene data arrives through the FieldReader, which sends
 * names to the current RenderAssets and builds inline materials itself. A failed load throws
 * before anything is stored, so the next request tries again.
 */
#include "RenderAssets.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FieldReader.h"
#include "platform/engine/SceneLoader.h"

#include <filesystem>

namespace vanta {

namespace {

// Accepts relative names with forward slashes: "roads/wet" passes, while "", "/wet", "../wet" and
// names with a backslash do not.
bool IsSafeName(const std::string& name) {
    std::filesystem::path path(name);
    if (name.empty() || path.is_absolute() || name.find('\\') != std::string::npos) {
        return false;
    }
    for (const auto& part : path) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

// Material files hold no object references, so a context without a scene will do.
class MaterialFileContext final : public FieldContext {
public:
    explicit MaterialFileContext(Engine& engine) : _engine(engine) {}
    void ResolveLater(const std::string&, std::function<void(SceneObject&, Component*)>) override {
        throw FormatError("a material cannot refer to scene objects");
    }
    TemplateRef LoadTemplate(const std::string&) override {
        throw FormatError("a material cannot hold templates");
    }
    const ComponentRegistry& Registry() const override { return _engine.Components(); }

private:
    Engine& _engine;
};

} // namespace

RenderAssets& RenderAssets::Current() {
    if (RenderAssets* installed = Installed<RenderAssets>::Get()) {
        return *installed;
    }
    // Made only while none is installed, and left uninstalled.
    static RenderAssets* processWide = [] {
        auto* assets = new RenderAssets();
        // The constructor has just installed the object through its own member, and this undoes
        // it. The object is never deleted, so it outlives other statics at exit.
        Installed<RenderAssets>::Set(nullptr);
        return assets;
    }();
    return *processWide;
}

MaterialPtr RenderAssets::LoadMaterial(const std::string& name) {
    Engine& engine = Engine::Current();
    if (auto found = _materials.find(name); found != _materials.end()) {
        return found->second;
    }
    if (!IsSafeName(name)) {
        throw KeyNotFoundError("'" + name + "' is not a material name.");
    }
    std::filesystem::path file = engine.AssetsDirectory() / "materials" / (name + ".json");
    if (!std::filesystem::is_regular_file(file)) {
        throw KeyNotFoundError("There is no material '" + name + "' (materials/" + name + ".json).");
    }
    nlohmann::json document;
    try {
        document = SceneLoader::ReadDocument(file, "materials/" + name + ".json");
    } catch (const Error& error) {
        // The same text under the type that callers expect for an unreadable file.
        throw FormatError(error.what());
    }
    auto material = std::make_shared<Material>(name);
    MaterialFileContext context(engine);
    ReadFieldTable(document, *material, context);
    // The field table includes "name", so the file may have overwritten it; the name it was loaded
    // by wins.
    material->SetName(name);
    _materials.emplace(name, material);
    return material;
}

SpritePtr RenderAssets::LoadSprite(const std::string& name) {
    if (auto found = _sprites.find(name); found != _sprites.end()) {
        return found->second;
    }
    SpritePtr sprite = Resources::LoadSprite(name);
    if (!sprite) {
        throw KeyNotFoundError("There is no sprite '" + name + "'.");
    }
    _sprites.emplace(name, sprite);
    return sprite;
}

void FieldReader<MaterialPtr>::Read(const nlohmann::json& value, MaterialPtr& target, FieldContext& context) {
    if (value.is_null()) {
        target = nullptr;
        return;
    }
    if (value.is_object()) {
        auto material = std::make_shared<Material>();
        // Read into a fresh material, so target keeps its old value if a field throws.
        ReadFieldTable(value, *material, context);
        target = std::move(material);
        return;
    }
    detail::Expect(value.is_string(), "a material name or object");
    try {
        target = RenderAssets::Current().LoadMaterial(value.get<std::string>());
    } catch (const KeyNotFoundError& error) {
        // To whoever reads the scene, a name without a material is an error in the data, so it is
        // reported like other malformed fields.
        throw FormatError(error.what());
    }
}

} // namespace vanta
