/*
 * Stores component types in the order they are registered and finds them by exact name with a
 * linear scan, while enumeration names sit in a map per type. The constructor puts Transform in
 * first, with an empty Add function, so a caller must test Add before using it.
 */
#include "ComponentRegistry.h"

#include "Transform.h"

namespace vanta {

ComponentRegistry::ComponentRegistry() {
    // Every object has one; registered so that paths like "Car/Body#Transform" resolve.
    ComponentType transform{"Transform", typeid(Transform), {}, {}, {}};
    transform.ReadFields = [](const nlohmann::json& fields, Component&, FieldContext&) {
        if (!fields.empty()) {
            throw FormatError("a Transform is set through \"transform\", not through fields");
        }
    };
    transform.Matches = [](const Component& component) {
        return dynamic_cast<const Transform*>(&component) != nullptr;
    };
    Add(std::move(transform));
}

void ComponentRegistry::Add(ComponentType type) {
    if (Find(type.Name)) {
        throw InvalidOperationError("The component type '" + type.Name + "' is already registered.");
    }
    _types.push_back(std::move(type));
}

// The pointer leads into _types, so a later registration may move the entry and leave it dangling.
const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    for (const auto& type : _types) {
        if (type.Name == name) {
            return &type;
        }
    }
    return nullptr;
}

// An enumeration that was never registered fails in the same way as an unknown name within one.
std::int64_t ComponentRegistry::EnumValue(std::type_index type, const std::string& name) const {
    auto names = _enums.find(type);
    if (names != _enums.end()) {
        if (auto found = names->second.find(name); found != names->second.end()) {
            return found->second;
        }
    }
    throw KeyNotFoundError("unknown enumeration value '" + name + "'");
}

} // namespace vanta
