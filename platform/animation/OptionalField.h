#pragma once
// A field that data may leave out: absent or null reads as no value.
#include "platform/engine/Field.h"

#include <optional>

namespace vanta {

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

} // namespace vanta
