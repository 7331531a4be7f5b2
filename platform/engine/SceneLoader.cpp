/*
 * Builds object trees from the JSON of scenes and templates. BuildNode creates an object, its
 * components and its children while reading the file, and references met on the way are queued in
 * the FileContext. ResolveAll settles the queue once the file's whole tree exists, so a reference
 * may point at an object written later. A template is built afresh for each use, with a context of
 * its own, from the parsed document that SceneTemplateCache keeps. Failures found here are thrown
 * as SceneLoadError with the file, object path and field they belong to.
 */
#include "SceneLoader.h"

#include "ComponentRegistry.h"
#include "Engine.h"
#include "JsonText.h"
#include "SceneLoadError.h"
#include "platform/core/FileContents.h"
#include "platform/engine/ObjectPath.h"

#include <cstdint>
#include <map>
#include <set>
#include <string_view>

namespace vanta {

using nlohmann::json;

namespace {

// References and templates of one file; paths are as written in that file.
class FileContext final : public FieldContext {
public:
    FileContext(Engine& engine, std::string file) : _engine(engine), _file(std::move(file)) {}

    void ResolveLater(const std::string& path,
                      std::function<void(SceneObject&, Component*)> assign) override {
        // The object path and field are copied now, as both have moved on by the time ResolveAll
        // runs and needs them for its error messages.
        _deferred.push_back({path, std::move(assign), ObjectPath, FieldPrefix + FieldPath()});
    }
    TemplateRef LoadTemplate(const std::string& assetPath) override {
        return _engine.Templates().Get(assetPath);
    }
    const ComponentRegistry& Registry() const override { return _engine.Components(); }

    [[noreturn]] void Fail(const std::string& field, const std::string& detail) const {
        throw SceneLoadError(_file, ObjectPath, field, detail);
    }
    const std::string& File() const { return _file; }

    // The first object registered under a path keeps it. A template's tree counts as registered
    // whole, its objects in hierarchy order, but is walked only when a path inside it is looked up.
    void Register(const std::string& path, SceneObject& object) {
        // The counter advances even when emplace finds the path taken; the gap is harmless, as
        // orders are only compared.
        _objects.emplace(path, Registered{_registrations++, &object});
    }
    void RegisterTree(const std::string& path, SceneObject& object) {
        Register(path, object);
        // The root takes one number and its tree the next, so objects inside the tree rank after
        // the root but before whatever is registered later.
        _trees.push_back({_registrations++, path, &object});
    }
    // Picks the earliest registration of a path, whether it was registered by itself or lies
    // inside a template's tree. With "A/B" registered as number 5, a tree "A" numbered 3 that
    // holds a "B" wins, while a tree numbered 7 is not even searched.
    SceneObject* FindRegistered(const std::string& path) const {
        std::size_t first = SIZE_MAX;
        SceneObject* found = nullptr;
        if (auto named = _objects.find(path); named != _objects.end()) {
            first = named->second.Order;
            found = named->second.Object;
        }
        for (const Tree& tree : _trees) {
            // Trees are appended with rising numbers, so once one is later than the named object,
            // the rest are too.
            if (tree.Order > first) {
                break;
            }
            // The '/' test keeps a tree "Car" from claiming "Cart/Wheel": the character at index 3
            // is 't'.
            if (path.size() > tree.Path.size() && path[tree.Path.size()] == '/' &&
                path.compare(0, tree.Path.size(), tree.Path) == 0) {
                // Inactive objects must be found as well, since a file may refer to an object it
                // switches off.
                if (SceneObject* inside =
                        FindAtPath(tree.Root->Children(), std::string_view(path).substr(tree.Path.size() + 1),
                                   Reach::Everything)) {
                    return inside;
                }
            }
        }
        return found;
    }

    // Expects the file's tree to be complete. A path such as "Car/Wheel#CarMovement" splits at the
    // first '#' into the object "Car/Wheel" and the type "CarMovement"; without a type the assign
    // call gets a null component and works from the object alone.
    void ResolveAll() {
        for (auto& deferred : _deferred) {
            // Fail reports the current ObjectPath, so it is set back to the object that holds the
            // reference.
            ObjectPath = deferred.ObjectPath;
            std::string objectPath = deferred.Path;
            std::string typeName;
            if (auto hash = deferred.Path.find('#'); hash != std::string::npos) {
                objectPath = deferred.Path.substr(0, hash);
                typeName = deferred.Path.substr(hash + 1);
            }
            SceneObject* found = FindRegistered(objectPath);
            if (!found) {
                Fail(deferred.Field, "no object at path '" + objectPath + "'");
            }
            SceneObject& object = *found;
            Component* named = nullptr;
            if (!typeName.empty()) {
                const ComponentType* type = Registry().Find(typeName);
                if (!type) {
                    Fail(deferred.Field,
                         "unknown component type '" + typeName + "' in '" + deferred.Path + "'");
                }
                // With several matching components, the first in the object's order is taken.
                for (const auto& component : object.Components()) {
                    if (type->Matches(*component)) {
                        named = component.get();
                        break;
                    }
                }
                if (!named) {
                    Fail(deferred.Field, "the object '" + objectPath + "' has no " + typeName + " component");
                }
            }
            // The assign call may refuse what was found; its error is given the file, object and
            // field of the reference, which it does not know itself.
            try {
                deferred.Assign(object, named);
            } catch (const Error& error) {
                Fail(deferred.Field, "'" + deferred.Path + "': " + error.what());
            }
        }
        _deferred.clear();
    }

    // The object that Fail blames. BuildNode keeps it at the parent's path until the new object's
    // own name is known.
    std::string ObjectPath;
    // The component type of the fields being read, e.g. "CarMovement.".
    std::string FieldPrefix;

private:
    struct Deferred {
        std::string Path;
        std::function<void(SceneObject&, Component*)> Assign;
        std::string ObjectPath;
        std::string Field;
    };
    struct Registered {
        std::size_t Order;
        SceneObject* Object;
    };
    struct Tree {
        std::size_t Order;
        std::string Path;
        SceneObject* Root;
    };
    Engine& _engine;
    std::string _file;
    std::map<std::string, Registered> _objects;
    std::vector<Tree> _trees;
    std::size_t _registrations = 0;
    std::vector<Deferred> _deferred;
};

// Makes a misspelt key fail the load instead of being silently ignored.
void ExpectKeys(const json& node, const std::set<std::string>& allowed, const FileContext& context) {
    for (const auto& [key, value] : node.items()) {
        if (!allowed.count(key)) {
            context.Fail(key, "unknown key");
        }
    }
}

// Judges the path by its text alone, without touching the disk. Whole parts are compared, so
// "a..b/c.json" passes, while "a/../b.json" is refused even though it would end up inside the
// folder. Backslashes are refused because only some platforms treat them as separators.
bool IsSafeAssetPath(const std::string& path) {
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || path.find('\\') != std::string::npos) {
        return false;
    }
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

} // namespace

// Builds nodes recursively. One builder serves a whole load, so that nested templates share the
// stack that detects a template including itself.
class TreeBuilder {
public:
    explicit TreeBuilder(Engine& engine) : _engine(engine) {}

    std::unique_ptr<SceneObject> BuildTemplate(const SceneTemplate& original) {
        if (_templateStack.count(original.AssetPath())) {
            throw SceneLoadError(original.AssetPath(), "", "template", "the template includes itself");
        }
        // Holds the templates being built at this moment: if A includes B and B includes A, the
        // second A is caught above. The path is erased after the build, so the same template can
        // be used again beside or after this one.
        _templateStack.insert(original.AssetPath());
        FileContext context(_engine, original.AssetPath());
        auto root = BuildNode(original.Root(), context, "");
        // References inside the template must be settled before returning: they are spelled with
        // the root's original name, which BuildNode may replace straight afterwards.
        context.ResolveAll();
        _templateStack.erase(original.AssetPath());
        return root;
    }

    // Builds one object and everything below it. The order of steps matters: the name or template
    // settles the path used in errors and references, components exist before "fields" changes
    // them, and children come last.
    std::unique_ptr<SceneObject> BuildNode(const json& node, FileContext& context,
                                           const std::string& parentPath) {
        context.ObjectPath = parentPath;
        if (!node.is_object()) {
            context.Fail("", "expected an object");
        }
        ExpectKeys(node, {"name", "active", "template", "transform", "components", "fields", "children"},
                   context);
        std::unique_ptr<SceneObject> object;
        std::string path;
        auto pathOf = [&](const std::string& name) {
            return parentPath.empty() ? name : parentPath + "/" + name;
        };
        if (node.contains("name") && !node["name"].is_string()) {
            context.Fail("name", "expected a string");
        }
        if (node.contains("template")) {
            const json& templatePath = node["template"];
            if (!templatePath.is_string()) {
                context.Fail("template", "expected a template path");
            }
            TemplateRef original;
            try {
                original = _engine.Templates().Get(templatePath.get<std::string>());
            } catch (const SceneLoadError& error) {
                // The cache's error names the template's file; it is wrapped here so that the
                // message also tells which object asked for it.
                context.Fail("template", error.what());
            }
            // Stays outside the try block, so an error inside the template keeps the template's
            // own file and object path.
            object = BuildTemplate(*original);
            if (node.contains("name")) {
                object->SetName(node["name"].get<std::string>());
            }
            // Taken after any renaming, so this file refers to the instance by its new name, or by
            // the template's root name if it gives none.
            path = pathOf(object->Name());
            context.ObjectPath = path;
            context.RegisterTree(path, *object);
        } else {
            if (!node.contains("name")) {
                context.Fail("name", "an object needs a name or a template");
            }
            object =
                std::make_unique<SceneObject>(SceneObject::Key{}, _engine, node["name"].get<std::string>());
            path = pathOf(object->Name());
            context.ObjectPath = path;
            context.Register(path, *object);
        }
        // Without this key a template instance keeps the state its own file set.
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) {
                context.Fail("active", "expected true or false");
            }
            object->_activeSelf = node["active"].get<bool>();
        }
        if (node.contains("transform")) {
            ReadTransform(node["transform"], object->GetTransform(), context);
        }
        if (node.contains("components")) {
            const json& components = node["components"];
            if (!components.is_array()) {
                context.Fail("components", "expected a list");
            }
            // For a template instance these join the components it already has.
            for (std::size_t i = 0; i < components.size(); ++i) {
                AddComponent(components[i], *object, context, "components[" + std::to_string(i) + "]");
            }
        }
        // Runs after "components", so it can also reach a component added just above, and before
        // "children", so a child path finds the template's children but not those listed in this
        // node.
        if (node.contains("fields")) {
            ApplyOverrides(node["fields"], *object, context);
        }
        if (node.contains("children")) {
            const json& children = node["children"];
            if (!children.is_array()) {
                context.Fail("children", "expected a list");
            }
            for (const auto& childNode : children) {
                auto child = BuildNode(childNode, context, path);
                context.ObjectPath = path;
                // The child is linked once its whole subtree is built, so it has no parent yet
                // while its own fields are read. The parent pointer does not own; the children
                // list does.
                child->_parent = object.get();
                object->_children.push_back(std::move(child));
            }
        }
        return object;
    }

private:
    void ReadTransform(const json& node, Transform& transform, FileContext& context) {
        if (!node.is_object()) {
            context.Fail("transform", "expected an object");
        }
        for (const auto& [key, value] : node.items()) {
            try {
                Vector3 v;
                FieldReader<Vector3>::Read(value, v, context);
                if (key == "position") {
                    transform.SetLocalPosition(v);
                } else if (key == "rotation") {
                    transform.SetLocalEulerAngles(v);
                } else if (key == "scale") {
                    transform.SetLocalScale(v);
                } else {
                    context.Fail("transform." + key, "unknown key");
                }
            } catch (const SceneLoadError&) {
                // Already carries its file, object and field, as the unknown key error above does,
                // so it passes through unchanged.
                throw;
            } catch (const Error& error) {
                context.Fail("transform." + key, error.what());
            }
        }
    }

    // Sets the prefix and clears the path so that errors and queued references name the field in
    // full: type "CarMovement" with path "speed" gives "CarMovement.speed". With an empty path the
    // type name stands alone.
    void ReadFields(const json& fields, const ComponentType& type, Component& component,
                    FileContext& context) {
        context.FieldPath().clear();
        context.FieldPrefix = type.Name + ".";
        try {
            type.ReadFields(fields, component, context);
        } catch (const SceneLoadError&) {
            throw;
        } catch (const Error& error) {
            context.Fail(type.Name + (context.FieldPath().empty() ? "" : "." + context.FieldPath()),
                         error.what());
        }
        context.FieldPrefix.clear();
    }

    // The where argument is the entry's place in the list, so a bad type in the third entry is
    // reported as "components[2].type".
    void AddComponent(const json& entry, SceneObject& object, FileContext& context,
                      const std::string& where) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            context.Fail(where, "expected an object with a \"type\"");
        }
        for (const auto& [key, value] : entry.items()) {
            if (key != "type" && key != "enabled" && key != "fields") {
                context.Fail(where + "." + key, "unknown key");
            }
        }
        std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = _engine.Components().Find(typeName);
        if (!type) {
            context.Fail(where + ".type", "unknown component type '" + typeName + "'");
        }
        // A type without Add can still be named in references and overrides, which need just Find
        // and Matches.
        if (!type->Add) {
            context.Fail(where + ".type",
                         "the component type '" + typeName + "' cannot be created from data");
        }
        Component& component = type->Add(object);
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean()) {
                context.Fail(where + ".enabled", "expected true or false");
            }
            component._enabled = entry["enabled"].get<bool>();
        }
        if (entry.contains("fields")) {
            ReadFields(entry["fields"], *type, component, context);
        }
    }

    // { "TypeName": {...}, "Child/Path#TypeName": {...} }: new values for components the
    // template already has.
    void ApplyOverrides(const json& overrides, SceneObject& object, FileContext& context) {
        if (!overrides.is_object()) {
            context.Fail("fields", "expected an object keyed by component type");
        }
        // The JSON object keeps its keys sorted, so overrides are applied in key order and not in
        // the order written.
        for (const auto& [key, fields] : overrides.items()) {
            std::string childPath, typeName = key;
            // "Body/Wheel#CarMovement" aims at the descendant "Body/Wheel"; a key without '#' aims
            // at the object itself.
            if (auto hash = key.find('#'); hash != std::string::npos) {
                childPath = key.substr(0, hash);
                typeName = key.substr(hash + 1);
            }
            SceneObject* target = &object;
            if (!childPath.empty()) {
                Transform* found = object.GetTransform().Find(childPath);
                if (!found) {
                    context.Fail("fields." + key, "no child at path '" + childPath + "'");
                }
                target = &found->GetSceneObject();
            }
            const ComponentType* type = _engine.Components().Find(typeName);
            if (!type) {
                context.Fail("fields." + key, "unknown component type '" + typeName + "'");
            }
            Component* component = nullptr;
            // Takes the first match, as references do, so a second component of the same type is
            // out of reach of this key.
            for (const auto& candidate : target->Components()) {
                if (type->Matches(*candidate)) {
                    component = candidate.get();
                    break;
                }
            }
            if (!component) {
                context.Fail("fields." + key, "the object has no " + typeName + " component");
            }
            ReadFields(fields, *type, *component, context);
        }
    }

    Engine& _engine;
    std::set<std::string> _templateStack;
};

// Errors show the display name and not the path on disk. A file without "objects" gives an empty
// scene.
std::unique_ptr<Scene> SceneLoader::LoadScene(const std::string& name, const std::filesystem::path& file) {
    const std::string display = "scenes/" + name + ".json";
    json document = ReadDocument(file, display);
    FileContext context(_engine, display);
    if (!document.is_object()) {
        context.Fail("", "expected a JSON object");
    }
    ExpectKeys(document, {"name", "objects"}, context);
    // The name may be left out; a value that is not a string also counts as different.
    if (document.contains("name") && document["name"] != name) {
        context.Fail("name", "the scene's name differs from its file's name '" + name + "'");
    }
    auto scene = std::make_unique<Scene>(name);
    if (document.contains("objects")) {
        if (!document["objects"].is_array()) {
            context.Fail("objects", "expected a list");
        }
        TreeBuilder builder(_engine);
        for (const auto& node : document["objects"]) {
            auto root = builder.BuildNode(node, context, "");
            // Set on the roots alone, and before ResolveAll, so the assign calls run on objects
            // whose root already knows its scene.
            root->_scene = scene.get();
            scene->_roots.push_back(std::move(root));
        }
    }
    // Waits for the last root, as references may cross from one root to another in either
    // direction.
    context.ResolveAll();
    return scene;
}

// Starts with an empty template stack. The returned root has been given neither a parent nor a
// scene here; placing it is up to the caller.
std::unique_ptr<SceneObject> SceneLoader::BuildTemplate(const SceneTemplate& original) {
    return TreeBuilder(_engine).BuildTemplate(original);
}

json SceneLoader::ReadDocument(const std::filesystem::path& file, const std::string& displayName) {
    const std::optional<std::string> text = ReadFileContents(file);
    if (!text) {
        throw SceneLoadError(displayName, "", "", "the file cannot be read");
    }
    try {
        return ParseJsonText(*text);
    } catch (const json::exception& error) {
        throw SceneLoadError(displayName, "", "", std::string("invalid JSON: ") + error.what());
    }
}

// Parses each template once per spelling of its path: "a.json" and "./a.json" are separate
// entries. Only the outermost JSON value is checked here; the content is checked when the template
// is built. A failed load is not stored, so the next request reads the file again.
TemplateRef SceneTemplateCache::Get(const std::string& assetPath) {
    if (auto found = _templates.find(assetPath); found != _templates.end()) {
        return found->second;
    }
    if (!IsSafeAssetPath(assetPath)) {
        throw SceneLoadError(assetPath, "", "", "a template path stays inside the assets folder");
    }
    json root = SceneLoader::ReadDocument(_assets / assetPath, assetPath);
    if (!root.is_object()) {
        throw SceneLoadError(assetPath, "", "", "expected a JSON object");
    }
    auto loaded = std::make_shared<const SceneTemplate>(assetPath, std::move(root));
    _templates.emplace(assetPath, loaded);
    return loaded;
}

} // namespace vanta
