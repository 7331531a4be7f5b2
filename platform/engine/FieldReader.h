#pragma once
// How scene files fill field tables (platform/core/Field.h): FieldReader<T> turns a JSON value
// into a field of type T. Other libraries add value kinds by specialising FieldReader.
#include "FieldReaderFwd.h"
#include "Object.h"
#include "SceneObject.h"
#include "SceneTemplate.h"
#include "platform/core/Errors.h"
#include "platform/core/Field.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace vanta {

class ComponentRegistry;

// What a reader may ask of the loader. Errors thrown by a reader (any vanta::Error) are
// reported with the file, the object path and the field being read.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Runs assign once every object of the file exists. The path is "Parent/Child" for an
    // object, "Parent/Child#TypeName" for a component of a registered type.
    virtual void ResolveLater(const std::string& path,
                              std::function<void(SceneObject& object, Component* named)> assign) = 0;
    virtual TemplateRef LoadTemplate(const std::string& assetPath) = 0;
    virtual const ComponentRegistry& Registry() const = 0;
    // The field being read, with list indices and record members ("_tunes[1].Colors").
    std::string& FieldPath() { return _fieldPath; }

private:
    std::string _fieldPath;
};

// Reads every key of a JSON object into the matching field of target; unknown keys are errors.
template <typename T> void ReadFieldTable(const nlohmann::json& value, T& target, FieldContext& context);

namespace detail {
inline void Expect(bool condition, const std::string& what) {
    if (!condition) {
        throw FormatError("expected " + what);
    }
}
inline float ReadFloat(const nlohmann::json& value) {
    Expect(value.is_number(), "a number");
    return value.get<float>();
}
std::int64_t EnumValue(const ComponentRegistry& registry, std::type_index type, const std::string& name);
} // namespace detail

template <> struct FieldReader<bool> {
    static void Read(const nlohmann::json& value, bool& target, FieldContext&) {
        detail::Expect(value.is_boolean(), "true or false");
        target = value.get<bool>();
    }
};

template <typename T>
struct FieldReader<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& value, T& target, FieldContext&) {
        detail::Expect(value.is_number_integer(), "an integer");
        auto number = value.get<std::int64_t>();
        if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (number > 0 && static_cast<std::uint64_t>(number) >
                               static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
            throw FormatError("integer " + std::to_string(number) + " is out of range");
        }
        target = static_cast<T>(number);
    }
};

template <typename T> struct FieldReader<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& value, T& target, FieldContext&) {
        detail::Expect(value.is_number(), "a number");
        target = value.get<T>();
    }
};

template <> struct FieldReader<std::string> {
    static void Read(const nlohmann::json& value, std::string& target, FieldContext&) {
        detail::Expect(value.is_string(), "a string");
        target = value.get<std::string>();
    }
};

template <> struct FieldReader<Vector2> {
    static void Read(const nlohmann::json& value, Vector2& target, FieldContext&) {
        detail::Expect(value.is_array() && value.size() == 2, "[x, y]");
        target = {detail::ReadFloat(value[0]), detail::ReadFloat(value[1])};
    }
};

template <> struct FieldReader<Vector3> {
    static void Read(const nlohmann::json& value, Vector3& target, FieldContext&) {
        detail::Expect(value.is_array() && value.size() == 3, "[x, y, z]");
        target = {detail::ReadFloat(value[0]), detail::ReadFloat(value[1]), detail::ReadFloat(value[2])};
    }
};

// Written as Euler angles in degrees.
template <> struct FieldReader<Quaternion> {
    static void Read(const nlohmann::json& value, Quaternion& target, FieldContext& context) {
        Vector3 euler;
        FieldReader<Vector3>::Read(value, euler, context);
        target = Quaternion::Euler(euler);
    }
};

// [r, g, b] or [r, g, b, a] with components in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldReader<Color> {
    static void Read(const nlohmann::json& value, Color& target, FieldContext& context);
};

template <> struct FieldReader<Rect> {
    static void Read(const nlohmann::json& value, Rect& target, FieldContext&) {
        detail::Expect(value.is_array() && value.size() == 4, "[x, y, width, height]");
        target = {detail::ReadFloat(value[0]), detail::ReadFloat(value[1]), detail::ReadFloat(value[2]),
                  detail::ReadFloat(value[3])};
    }
};

// An integer, or a name registered with ComponentRegistry::RegisterEnum.
template <typename E> struct FieldReader<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& value, E& target, FieldContext& context) {
        if (value.is_number_integer()) {
            target = static_cast<E>(value.get<std::int64_t>());
            return;
        }
        detail::Expect(value.is_string(), "an enumeration name or integer");
        target = static_cast<E>(detail::EnumValue(context.Registry(), typeid(E), value.get<std::string>()));
    }
};

template <typename T> struct FieldReader<std::vector<T>> {
    static void Read(const nlohmann::json& value, std::vector<T>& target, FieldContext& context) {
        detail::Expect(value.is_array(), "a list");
        // Sized first so that deferred references keep pointing at stable elements.
        target.clear();
        target.resize(value.size());
        std::string& path = context.FieldPath();
        const std::size_t base = path.size();
        for (std::size_t i = 0; i < value.size(); ++i) {
            path += "[" + std::to_string(i) + "]";
            FieldReader<T>::Read(value[i], target[i], context);
            path.resize(base);
        }
    }
};

// A field that data may leave out: null reads as no value.
template <typename T> struct FieldReader<std::optional<T>> {
    static void Read(const nlohmann::json& value, std::optional<T>& target, FieldContext& context) {
        if (value.is_null()) {
            target.reset();
            return;
        }
        T read{};
        FieldReader<T>::Read(value, read, context);
        target = std::move(read);
    }
};

// An asset path of a template file, or null.
template <> struct FieldReader<TemplateRef> {
    static void Read(const nlohmann::json& value, TemplateRef& target, FieldContext& context) {
        if (value.is_null()) {
            target = nullptr;
            return;
        }
        detail::Expect(value.is_string(), "a template path");
        target = context.LoadTemplate(value.get<std::string>());
    }
};

// An object path ("Car/Body"), a component path ("Car/Body#CarMovement"), or null. A path to
// an object read as a component takes the object's first component of the field's type.
template <typename T> struct FieldReader<Handle<T>> {
    static void Read(const nlohmann::json& value, Handle<T>& target, FieldContext& context) {
        target = nullptr;
        if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
            return;
        }
        detail::Expect(value.is_string(), "an object path");
        Handle<T>* slot = &target;
        context.ResolveLater(value.get<std::string>(), [slot](SceneObject& object, Component* named) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                if (named) {
                    throw FormatError("expected an object path without a component");
                }
                *slot = &object;
            } else {
                T* component = named ? dynamic_cast<T*>(named) : object.template GetComponent<T>();
                if (!component) {
                    throw FormatError(named ? "the named component is not of the field's type"
                                            : "the object has no component of the field's type");
                }
                *slot = component;
            }
        });
    }
};

// A record with its own field table, written as a JSON object.
template <HasFieldTable T> struct FieldReader<T> {
    static void Read(const nlohmann::json& value, T& target, FieldContext& context) {
        ReadFieldTable(value, target, context);
    }
};

template <typename T> void ReadFieldTable(const nlohmann::json& value, T& target, FieldContext& context) {
    detail::Expect(value.is_object(), "an object of fields");
    std::string& path = context.FieldPath();
    const std::size_t base = path.size();
    // Not a structured binding: lambdas below capture these, which clang 14 cannot do for bindings.
    for (const auto& entry : value.items()) {
        const std::string& key = entry.key();
        const nlohmann::json& item = entry.value();
        bool known = false;
        if constexpr (HasFieldTable<T>) {
            std::apply(
                [&](const auto&... fields) {
                    // Computed and read-only entries are for documents the game writes.
                    auto readOne = [&](const auto& field) {
                        if constexpr (requires { field.Pointer; }) {
                            if (known || field.IsReadOnly || key != field.Name) {
                                return;
                            }
                            known = true;
                            path += base == 0 ? key : "." + key;
                            using Member = std::remove_cvref_t<decltype(target.*(field.Pointer))>;
                            FieldReader<Member>::Read(item, target.*(field.Pointer), context);
                            path.resize(base);
                        }
                    };
                    (readOne(fields), ...);
                },
                T::Fields);
        }
        if (!known) {
            path += base == 0 ? key : "." + key;
            throw FormatError("unknown field");
        }
    }
}

} // namespace vanta
