#pragma once
// Identity of a C++ type for registries: comparable, hashable, and with a readable name for errors.
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace vanta {

// The demangled name of a type, as written in source ("SkinsModel", "vanta::DiContainer").
std::string ReadableTypeName(const std::type_info& type);

class TypeKey {
public:
    template <typename T> static TypeKey Of() { return TypeKey(typeid(T)); }
    explicit TypeKey(const std::type_info& type) : _type(&type) {}

    std::type_index Index() const { return std::type_index(*_type); }
    std::string Name() const { return ReadableTypeName(*_type); }

    bool operator==(const TypeKey& other) const { return *_type == *other._type; }

private:
    const std::type_info* _type;
};

} // namespace vanta

template <> struct std::hash<vanta::TypeKey> {
    std::size_t operator()(const vanta::TypeKey& key) const noexcept { return key.Index().hash_code(); }
};
