#pragma once
// Field tables: a type lists, in a public member, the members that data may set,
//     static constexpr auto Fields = std::tuple{vanta::Field("_speed", &CarMovement::_speed), ...};
// (a derived type that adds fields repeats its base's with std::tuple_cat). The scene loader
// (platform/engine/FieldReader.h) and the JSON mapping (sdk/serialization/FieldTable.h) both read
// this one table; this header only declares it, so a type's own header pulls in neither.
#include <string_view>
#include <tuple>
#include <type_traits>

namespace vanta {

template <typename Owner, typename Member> struct FieldDescriptor {
    std::string_view Name;
    Member Owner::*Pointer;
    bool IsReadOnly = false;
    // Written to documents but never read from data.
    constexpr FieldDescriptor ReadOnly() const { return {Name, Pointer, true}; }
};

template <typename Owner, typename Member>
constexpr FieldDescriptor<Owner, Member> Field(std::string_view name, Member Owner::*pointer) {
    return {name, pointer, false};
}

// A computed value: written to documents through its getter, never read.
template <typename Owner, typename Result> struct PropertyDescriptor {
    std::string_view Name;
    Result (Owner::*Getter)() const;
};

template <typename Owner, typename Result>
constexpr PropertyDescriptor<Owner, Result> ReadOnlyProperty(std::string_view name,
                                                             Result (Owner::*getter)() const) {
    return {name, getter};
}

template <typename T>
concept HasFieldTable = requires {
    std::tuple_size<std::remove_cvref_t<decltype(T::Fields)>>::value;
};

} // namespace vanta
