#pragma once
// What the SDK knows of a C++ type for display: its simple name in the runtime's style
// ("Int32", "List`1", "Int32[]", "Int32&"), namespace, generic arguments and flags.
// TypeOf<T>() builds one. Built-in and standard types map to their runtime names; any other
// type takes its compile-time name, and class templates over types become generic types.
// A type can override all this by specialising TypeDescription<T>.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace korvane::tessel::utils {

struct TypeDescriptor {
    std::string Name;      // without namespace; generic types end in "`N"
    std::string Namespace; // "::"-separated, empty for the global namespace
    std::vector<TypeDescriptor> GenericArguments;
    bool IsValueType = false;
    bool IsNullable = false; // an optional value
    bool IsArray = false;
    bool IsByRef = false;

    bool IsGenericType() const { return !GenericArguments.empty(); }
    bool IsVoid() const { return Name == "Void" && Namespace == "System"; }
    bool IsObject() const { return Name == "Object" && Namespace == "System"; }

    static TypeDescriptor Void() { return {"Void", "System", {}, true}; }
    // The root of all reference types, for values whose type is not known statically.
    static TypeDescriptor Object() { return {"Object", "System", {}, false}; }
};

namespace detail {

template <typename T> constexpr std::string_view CompileTimeName() {
#if defined(__clang__) || defined(__GNUC__)
    constexpr std::string_view function = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr std::size_t start = function.find(marker) + marker.size();
    constexpr std::size_t end = function.find_first_of(";]", start);
    return function.substr(start, end - start);
#else
#error "a compile-time type name is needed"
#endif
}

// Splits "ns::inner::Name<args>" into namespace and simple name without template arguments.
TypeDescriptor DescribeNamed(std::string_view qualifiedName, bool isValueType);

} // namespace detail

template <typename T> struct TypeDescription {
    static TypeDescriptor Describe() {
        return detail::DescribeNamed(detail::CompileTimeName<T>(),
                                     std::is_arithmetic_v<T> || std::is_enum_v<T>);
    }
};

template <typename T> TypeDescriptor TypeOf() {
    return TypeDescription<T>::Describe();
}

namespace detail {

inline TypeDescriptor System(std::string name, bool isValueType, std::vector<TypeDescriptor> arguments = {}) {
    return {std::move(name), "System", std::move(arguments), isValueType};
}

inline TypeDescriptor Generic(std::string name, std::string nameSpace,
                              std::vector<TypeDescriptor> arguments) {
    name += "`" + std::to_string(arguments.size());
    return {std::move(name), std::move(nameSpace), std::move(arguments)};
}

} // namespace detail

// Template classes over types: a generic type with the template's own name.
template <template <typename...> class Template, typename... Args> struct TypeDescription<Template<Args...>> {
    static TypeDescriptor Describe() {
        TypeDescriptor named = detail::DescribeNamed(detail::CompileTimeName<Template<Args...>>(), false);
        return detail::Generic(named.Name, named.Namespace, {TypeOf<Args>()...});
    }
};

#define TESSEL_SYSTEM_TYPE(Type, RuntimeName, IsValue)                                                       \
    template <> struct TypeDescription<Type> {                                                               \
        static TypeDescriptor Describe() { return detail::System(RuntimeName, IsValue); }                    \
    };
TESSEL_SYSTEM_TYPE(void, "Void", true)
TESSEL_SYSTEM_TYPE(bool, "Boolean", true)
TESSEL_SYSTEM_TYPE(char, "Char", true)
TESSEL_SYSTEM_TYPE(char16_t, "Char", true)
TESSEL_SYSTEM_TYPE(std::int8_t, "SByte", true)
TESSEL_SYSTEM_TYPE(std::uint8_t, "Byte", true)
TESSEL_SYSTEM_TYPE(std::int16_t, "Int16", true)
TESSEL_SYSTEM_TYPE(std::uint16_t, "UInt16", true)
TESSEL_SYSTEM_TYPE(std::int32_t, "Int32", true)
TESSEL_SYSTEM_TYPE(std::uint32_t, "UInt32", true)
TESSEL_SYSTEM_TYPE(long, "Int64", true)
TESSEL_SYSTEM_TYPE(unsigned long, "UInt64", true)
TESSEL_SYSTEM_TYPE(long long, "Int64", true)
TESSEL_SYSTEM_TYPE(unsigned long long, "UInt64", true)
TESSEL_SYSTEM_TYPE(float, "Single", true)
TESSEL_SYSTEM_TYPE(double, "Double", true)
TESSEL_SYSTEM_TYPE(std::string, "String", false)
TESSEL_SYSTEM_TYPE(std::string_view, "String", false)
#undef TESSEL_SYSTEM_TYPE

template <typename T> struct TypeDescription<const T> : TypeDescription<T> {};

template <typename T> struct TypeDescription<T&> {
    static TypeDescriptor Describe() {
        TypeDescriptor type = TypeOf<T>();
        type.Name += "&";
        type.IsByRef = true;
        type.IsValueType = false;
        type.IsNullable = false;
        type.GenericArguments.clear();
        return type;
    }
};

template <typename T> struct TypeDescription<T[]> {
    static TypeDescriptor Describe() {
        TypeDescriptor type = TypeOf<T>();
        type.Name += "[]";
        type.IsArray = true;
        type.IsValueType = false;
        type.IsNullable = false;
        type.GenericArguments.clear();
        return type;
    }
};

template <typename T, std::size_t N> struct TypeDescription<std::array<T, N>> : TypeDescription<T[]> {};

template <typename T, typename Allocator> struct TypeDescription<std::vector<T, Allocator>> {
    static TypeDescriptor Describe() {
        return detail::Generic("List", "System::Collections::Generic", {TypeOf<T>()});
    }
};

template <typename K, typename V, typename Compare, typename Allocator>
struct TypeDescription<std::map<K, V, Compare, Allocator>> {
    static TypeDescriptor Describe() {
        return detail::Generic("Dictionary", "System::Collections::Generic", {TypeOf<K>(), TypeOf<V>()});
    }
};

template <typename K, typename V, typename Hash, typename Equal, typename Allocator>
struct TypeDescription<std::unordered_map<K, V, Hash, Equal, Allocator>> : TypeDescription<std::map<K, V>> {};

template <typename T> struct TypeDescription<std::optional<T>> {
    static TypeDescriptor Describe() {
        TypeDescriptor type = detail::Generic("Nullable", "System", {TypeOf<T>()});
        type.IsValueType = true;
        type.IsNullable = true;
        return type;
    }
};

} // namespace korvane::tessel::utils
