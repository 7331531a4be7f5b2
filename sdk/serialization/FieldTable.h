/*
 * Converts between C++ values and JSON tokens, choosing the branch at compile time from the static
 * type of the value. ToJsonToken and ReadJsonToken are the two entry points; they recurse into
 * themselves for elements and into WriteRecord or ReadRecord for types with a field table, which
 * call back for each member. Reading also passes the options and a growing path downwards, so that
 * a value that does not fit raises a JsonMappingError naming its place. Records are filled in
 * place, while maps and vectors are built aside and then swapped in whole.
 */
#pragma once
// The JSON mapping of C++ values. A record type lists its members next to its declaration, in
// the field table of platform/core/Field.h:
//
//   static constexpr auto Fields = std::tuple{Field("LevelIndex", &LevelModel::LevelIndex),
//                                             ReadOnlyProperty("LevelsCount", &LevelModel::LevelsCount)};
//
// Writing gives one member per entry, in table order. Reading fills the existing object: each
// document member goes to the entry of the same name, matched exactly first and then ignoring
// letter case; members that match nothing, or a read-only entry, are ignored; entries without
// a member keep the value they had. Values: bool (read by BoolConverter's rule), integers and
// floating point (range-checked), enums as their integer, strings, optional and shared_ptr
// (null when empty), vectors as arrays, maps with string keys as objects, nested records, JSON
// tokens as they are, and date-times as ISO 8601 round-trip text
// ("2021-03-04T18:05:09.1234567+03:00"; a time with an offset reads back as local time).
// Any other type specialises JsonMapping<T> with Write and Read.
#include "BoolConverter.h"

#include "platform/core/CompositeFormat.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/core/Errors.h"
#include "platform/core/Field.h"
#include "sdk/utils/StringExtensions.h"
#include "sdk/utils/TypeExtentions.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvane::tessel::serialization {

// The token type of written documents; member order is kept as written.
using JsonToken = nlohmann::ordered_json;

// Matches any basic_json type, so both nlohmann::json and ordered_json qualify, with const and
// references ignored.
template <typename T>
concept JsonTokenType = nlohmann::detail::is_basic_json<std::remove_cvref_t<T>>::value;

enum class MemberMatching { ExactThenIgnoreCase, Exact };

struct JsonReadOptions {
    MemberMatching Matching = MemberMatching::ExactThenIgnoreCase;
};

// A value that does not fit its target. Path names the member ("Skins[2].Id").
class JsonMappingError : public vanta::FormatError {
public:
    // The path is only stored here; a thrower that wants it in the message text has to put it
    // there, as CannotConvert does.
    JsonMappingError(const std::string& message, std::string path)
        : vanta::FormatError(message), _path(std::move(path)) {}
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

using vanta::Field;
using vanta::HasFieldTable;
using vanta::ReadOnlyProperty;

// Left undefined on purpose of the concept below: a type without a specialisation fails the check
// and moves on to the built-in branches. Declare a specialisation before the type is first
// converted.
template <typename T>
struct JsonMapping; // specialise: static JsonToken Write(const T&); static void Read(const JsonToken&, T&)

// Both functions are required. A specialisation with only Write or only Read does not count, and
// the type falls through to the other branches.
template <typename T>
concept HasJsonMapping = requires(const T& value, T& target, const JsonToken& token) {
    { JsonMapping<T>::Write(value) } -> std::convertible_to<JsonToken>;
    JsonMapping<T>::Read(token, target);
};

namespace detail {

// These traits match the exact, unqualified type. Maps count only with std::string keys; a
// std::map with int keys matches none of them.
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T> struct IsSharedPtr : std::false_type {};
template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T> struct IsStringMap : std::false_type {};
template <typename V, typename C, typename A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <typename V, typename H, typename E, typename A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};

// "Skins[2]" and "Id" give "Skins[2].Id"; at the root, where the parent is empty, the result is
// just "Id".
inline std::string MemberPath(std::string_view parent, std::string_view member) {
    return parent.empty() ? std::string(member) : std::string(parent) + "." + std::string(member);
}

template <typename T, typename Json>
[[noreturn]] void CannotConvert(const Json& token, std::string_view path) {
    // Malformed UTF-8 is replaced, since a strict dump would throw its own error in place of the
    // conversion error being built.
    std::string text = token.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    // Keeps a large object or array from filling the message; the limit counts bytes of the dumped
    // text.
    if (text.size() > 200) {
        text = text.substr(0, 200) + "...";
    }
    throw JsonMappingError("Error converting value " + text + " to type '" +
                               utils::TypeExtentions::ShortTypeName<T>() + "'. Path '" + std::string(path) +
                               "'.",
                           std::string(path));
}

// Takes integers, whole floating-point numbers and decimal strings, and hands anything that does
// not fit to CannotConvert, so a value is never wrapped or rounded. For an 8-bit unsigned target,
// 255 reads and both 256 and -1 throw.
template <typename T, typename Json> T ReadInteger(const Json& token, std::string_view path) {
    // is_number_integer is also true for unsigned tokens, so they are excluded here and read as
    // uint64_t below; otherwise values above the int64_t maximum would turn negative.
    if (token.is_number_integer() && !token.is_number_unsigned()) {
        const auto value = token.template get<std::int64_t>();
        if (std::in_range<T>(value))
            return static_cast<T>(value);
    } else if (token.is_number_unsigned()) {
        const auto value = token.template get<std::uint64_t>();
        if (std::in_range<T>(value))
            return static_cast<T>(value);
    } else if (token.is_number_float()) {
        // 3.5 fails the trunc comparison, as does NaN, and infinity fails the bounds. The upper
        // bound is exclusive because 2^63 is one more than the largest long long. 300.0 passes
        // this test but is still refused by in_range for an 8-bit target.
        const double value = token.template get<double>();
        // Whole numbers written with a fraction part ("3.0") still fit; the range is checked
        // before converting, as converting an out-of-range double is undefined.
        if (std::trunc(value) == value && value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
            const auto whole = static_cast<long long>(value);
            if (std::in_range<T>(whole)) {
                return static_cast<T>(whole);
            }
        }
    } else if (token.is_string()) {
        const auto& text = token.template get_ref<const std::string&>();
        T value{};
        // The whole string must be used up: "12" reads as 12, while "12a" stops early and " 12"
        // does not start. Text beyond the range of T comes back as an error, not as a wrapped
        // value.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return value;
    }
    CannotConvert<T>(token, path);
}

// Reads through double whatever T is, then checks the range of T. Null and booleans leave the
// optional empty and so throw.
template <typename T, typename Json> T ReadFloat(const Json& token, std::string_view path) {
    std::optional<double> value;
    if (token.is_number()) {
        value = token.template get<double>();
    } else if (token.is_string()) {
        const auto& text = token.template get_ref<const std::string&>();
        double parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
            value = parsed;
        }
    }
    // A finite double beyond the target's range would not convert safely.
    if (value &&
        !(std::isfinite(*value) && std::abs(*value) > static_cast<double>(std::numeric_limits<T>::max()))) {
        // For float, 1e39 is refused because it exceeds the largest float. Infinity and NaN, which
        // from_chars accepts as "inf" and "nan", skip the range check, as they convert without
        // overflow.
        return static_cast<T>(*value);
    }
    CannotConvert<T>(token, path);
}

} // namespace detail

// Declared ahead because WriteRecord calls it and is called by it.
template <typename T> JsonToken ToJsonToken(const T& value);

// The defaults for options and path stand only here; the definition further down must not repeat
// them.
template <typename T, typename Json>
void ReadJsonToken(const Json& token, T& target, const JsonReadOptions& options = {},
                   std::string_view path = {});

namespace detail {

template <typename T> JsonToken WriteRecord(const T& value) {
    // Starts as an object, so that a record with an empty table is written as {} and not as null.
    JsonToken object = JsonToken::object();
    std::apply(
        [&](const auto&... entry) {
            auto writeOne = [&](const auto& e) {
                // Entries with a Getter are computed, so the member function is called; the others
                // are read through their member pointer. The comma fold visits them from left to
                // right, which gives the table order.
                if constexpr (requires { e.Getter; }) {
                    object[std::string(e.Name)] = ToJsonToken((value.*(e.Getter))());
                } else {
                    object[std::string(e.Name)] = ToJsonToken(value.*(e.Pointer));
                }
            };
            (writeOne(entry), ...);
        },
        T::Fields);
    return object;
}

// Reads one document member into the first entry it names; true when an entry took it.
template <typename T, typename Json>
bool ReadRecordMember(const std::string& key, const Json& member, T& target, bool ignoreCase,
                      const JsonReadOptions& options, std::string_view path) {
    // Shared by all calls of tryOne, so the first entry that matches wins and later entries with
    // the same name get nothing.
    bool matched = false;
    std::apply(
        [&](const auto&... entry) {
            auto tryOne = [&](const auto& e) {
                if (matched)
                    return;
                const bool sameName =
                    ignoreCase ? utils::StringExtensions::EqualsIgnoreCase(e.Name, key) : e.Name == key;
                if (!sameName)
                    return;
                // Set before the read-only check: a member that names a read-only entry counts as
                // taken, and ReadRecord does not go on to look for a writable entry that differs
                // only in case.
                matched = true;
                if constexpr (requires { e.Pointer; }) {
                    if (!e.IsReadOnly) {
                        ReadJsonToken(member, target.*(e.Pointer), options, MemberPath(path, e.Name));
                    }
                }
            };
            (tryOne(entry), ...);
        },
        T::Fields);
    return matched;
}

template <typename T, typename Json>
void ReadRecord(const Json& token, T& target, const JsonReadOptions& options, std::string_view path) {
    // A null arrives here only for records that ReadJsonToken cannot reset to a default value, and
    // it is refused like any other non-object.
    if (!token.is_object()) {
        CannotConvert<T>(token, path);
    }
    // Members are applied in document order, and the later one wins when two reach the same entry.
    // With an entry "Id", {"ID":1,"id":2} leaves 2.
    for (auto it = token.begin(); it != token.end(); ++it) {
        // Two passes, so that an exact name beats a looser one earlier in the table: with entries
        // "id" and "Id", the member "Id" goes to the second entry, where a single pass ignoring
        // case would stop at the first.
        if (!ReadRecordMember(it.key(), it.value(), target, false, options, path) &&
            options.Matching == MemberMatching::ExactThenIgnoreCase) {
            ReadRecordMember(it.key(), it.value(), target, true, options, path);
        }
    }
}

} // namespace detail

// The order of the branches matters: JsonMapping comes first so that it can override any built-in
// form, and bool stands before the integers because is_integral is true for it as well.
template <typename T> JsonToken ToJsonToken(const T& value) {
    if constexpr (HasJsonMapping<T>) {
        return JsonMapping<T>::Write(value);
    } else if constexpr (JsonTokenType<T>) {
        return JsonToken(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return BoolConverter::Write(value);
    } else if constexpr (std::is_enum_v<T>) {
        // Documents hold the number, so renumbering an enumerator changes the meaning of stored
        // data, while renaming it does not.
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        // Through its shortest text, so that 0.1f is written as 0.1.
        double widened = 0;
        const std::string text = vanta::ToInvariantString(value);
        std::from_chars(text.data(), text.data() + text.size(), widened);
        // A direct cast of 0.1f would be written as 0.10000000149011612. NaN and the infinities
        // become null, as JSON has no numbers for them.
        return std::isfinite(value) ? JsonToken(widened) : JsonToken(nullptr);
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(value) ? JsonToken(static_cast<double>(value)) : JsonToken(nullptr);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        // Accepts anything that converts to string_view, while reading supports std::string alone.
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, vanta::DateTime>) {
        return vanta::FormatDateTime(value, vanta::RoundTripDateTimePattern);
    } else if constexpr (detail::IsOptional<T>::value || detail::IsSharedPtr<T>::value) {
        // Nested empties collapse: an empty optional and an optional holding an empty shared_ptr
        // both give null, which reads back as the empty optional.
        return value ? ToJsonToken(*value) : JsonToken(nullptr);
    } else if constexpr (detail::IsStringMap<T>::value) {
        JsonToken object = JsonToken::object();
        // A std::map gives its members in key order; an unordered_map gives them in its own
        // iteration order, which is not fixed.
        for (const auto& [key, item] : value)
            object[key] = ToJsonToken(item);
        return object;
    } else if constexpr (detail::IsVector<T>::value) {
        JsonToken array = JsonToken::array();
        for (const auto& item : value)
            array.push_back(ToJsonToken(item));
        return array;
    } else if constexpr (HasFieldTable<T>) {
        return detail::WriteRecord(value);
    } else {
        // The condition depends on T, so it fails only when an unsupported type is actually
        // converted.
        static_assert(sizeof(T) == 0, "no JSON mapping: add a Fields table or specialise JsonMapping");
    }
}

// Tests the types in nearly the same order as ToJsonToken; keep the two in step so that what one
// writes the other reads.
template <typename T, typename Json>
void ReadJsonToken(const Json& token, T& target, const JsonReadOptions& options, std::string_view path) {
    if constexpr (HasJsonMapping<T>) {
        // The token is converted to JsonToken first, so that a mapping needs only one Read. It
        // receives neither options nor path.
        JsonMapping<T>::Read(JsonToken(token), target);
    } else if constexpr (JsonTokenType<T>) {
        target = T(token);
    } else if constexpr (std::is_same_v<T, bool>) {
        // Reading a boolean does not fail on an unsuitable token: null, objects and arrays all
        // give false.
        target = BoolConverter::Read(token);
    } else if constexpr (std::is_enum_v<T>) {
        // Only the range of the underlying type is checked, so a number without a named enumerator
        // is accepted. "7" as a string works, an enumerator's name does not.
        target = static_cast<T>(detail::ReadInteger<std::underlying_type_t<T>>(token, path));
    } else if constexpr (std::is_integral_v<T>) {
        target = detail::ReadInteger<T>(token, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        target = detail::ReadFloat<T>(token, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Scalars are accepted as their text, so 5 reads as "5", and null empties the string;
        // objects and arrays throw.
        if (token.is_string()) {
            target = token.template get<std::string>();
        } else if (token.is_null()) {
            target.clear();
        } else if (token.is_boolean()) {
            target = vanta::ToInvariantString(token.template get<bool>());
        } else if (token.is_number_float()) {
            target = vanta::ToInvariantString(token.template get<double>());
        } else if (token.is_number_unsigned()) {
            // Tested before is_number_integer, which is true for unsigned tokens too;
            // 18446744073709551615 does not fit a long long.
            target = vanta::ToInvariantString(token.template get<unsigned long long>());
        } else if (token.is_number_integer()) {
            target = vanta::ToInvariantString(token.template get<long long>());
        } else {
            detail::CannotConvert<T>(token, path);
        }
    } else if constexpr (std::is_same_v<T, vanta::DateTime>) {
        if (!token.is_string())
            detail::CannotConvert<T>(token, path);
        // The date parser's error knows nothing of the document, so it is replaced by one that
        // carries the path.
        try {
            target = vanta::ParseDateTimeExact(token.template get_ref<const std::string&>(),
                                               vanta::RoundTripDateTimePattern);
        } catch (const vanta::FormatError&) {
            detail::CannotConvert<T>(token, path);
        }
    } else if constexpr (detail::IsOptional<T>::value) {
        if (token.is_null()) {
            target.reset();
        } else {
            // A value already there is filled in place, so a record inside keeps the members that
            // the document leaves out.
            if (!target)
                target.emplace();
            ReadJsonToken(token, *target, options, path);
        }
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        if (token.is_null()) {
            target.reset();
        } else {
            // An existing object is reused, so other owners of the pointer see the new values. A
            // null only drops this owner's reference.
            if (!target)
                target = std::make_shared<typename T::element_type>();
            ReadJsonToken(token, *target, options, path);
        }
    } else if constexpr (detail::IsStringMap<T>::value) {
        if (token.is_null()) {
            target.clear();
            return;
        }
        if (!token.is_object())
            detail::CannotConvert<T>(token, path);
        // Read into a fresh map and moved over at the end: old keys do not survive, and a failure
        // part way leaves the target as it was.
        T read;
        for (auto it = token.begin(); it != token.end(); ++it) {
            ReadJsonToken(it.value(), read[it.key()], options, detail::MemberPath(path, it.key()));
        }
        target = std::move(read);
    } else if constexpr (detail::IsVector<T>::value) {
        if (token.is_null()) {
            target.clear();
            return;
        }
        if (!token.is_array())
            detail::CannotConvert<T>(token, path);
        T read;
        read.reserve(token.size());
        for (std::size_t i = 0; i < token.size(); ++i) {
            // The element is created first and then filled through back(). Elements start from
            // their default, not from the old vector's values.
            read.emplace_back();
            ReadJsonToken(token[i], read.back(), options, std::string(path) + "[" + std::to_string(i) + "]");
        }
        target = std::move(read);
    } else if constexpr (HasFieldTable<T>) {
        // A null resets the record to T{}. Types that cannot be built or assigned that way skip
        // this and fail in ReadRecord.
        if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) {
            if (token.is_null()) {
                target = T{};
                return;
            }
        }
        detail::ReadRecord(token, target, options, path);
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping: add a Fields table or specialise JsonMapping");
    }
}

} // namespace korvane::tessel::serialization
