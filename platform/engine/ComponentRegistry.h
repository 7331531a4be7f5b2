#pragma once
// The component types that scene and template files may name, with their field tables, and
// the enumeration names fields may use. Each library registers its own types explicitly
// (a RegisterXxxComponents(registry) function called by the application), so nothing
// depends on static initialisers surviving the link.
#include "Component.h"
#include "FieldReader.h"
#include "SceneObject.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace vanta {

struct ComponentType {
    std::string Name;
    std::type_index Type;
    // Adds a default-constructed component of this type (woken as AddComponent does).
    std::function<Component&(SceneObject&)> Add;
    std::function<void(const nlohmann::json& fields, Component& target, FieldContext& context)> ReadFields;
    // Whether the component is of this type or derives from it.
    std::function<bool(const Component&)> Matches;
};

class ComponentRegistry {
public:
    ComponentRegistry();

    // Registers T under name, with T::Fields when T has a field table. Registering a name
    // twice is an InvalidOperationError.
    template <typename T> void Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>, "a component type derives from vanta::Component");
        ComponentType type{name, typeid(T), {}, {}, {}};
        if constexpr (std::is_default_constructible_v<T>) {
            type.Add = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
        }
        type.ReadFields = [](const nlohmann::json& fields, Component& target, FieldContext& context) {
            ReadFieldTable(fields, static_cast<T&>(target), context);
        };
        type.Matches = [](const Component& component) {
            return dynamic_cast<const T*>(&component) != nullptr;
        };
        Add(std::move(type));
    }

    template <typename E> void RegisterEnum(std::initializer_list<std::pair<const char*, E>> values) {
        auto& names = _enums[typeid(E)];
        for (const auto& [name, value] : values) {
            names[name] = static_cast<std::int64_t>(value);
        }
    }

    // nullptr when no type has that name.
    const ComponentType* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    // Throws KeyNotFoundError for an unknown name.
    std::int64_t EnumValue(std::type_index type, const std::string& name) const;

private:
    void Add(ComponentType type);
    std::vector<ComponentType> _types;
    std::map<std::type_index, std::map<std::string, std::int64_t>> _enums;
};

} // namespace vanta
