#pragma once
// Scene files name sprites by their resource name ("icons/skin_3"); the sprite is loaded while
// the file is read, so a missing one is reported with the file, the object and the field.
#include "platform/engine/Field.h"
#include "platform/engine/Resources.h"

#include <memory>

namespace vanta {

template <> struct FieldReader<std::shared_ptr<const Sprite>> {
    static void Read(const nlohmann::json& value, std::shared_ptr<const Sprite>& target, FieldContext&) {
        if (value.is_null()) {
            target = nullptr;
            return;
        }
        detail::Expect(value.is_string(), "a sprite name");
        auto name = value.get<std::string>();
        target = Resources::LoadSprite(name);
        if (!target) {
            throw FormatError("there is no sprite named '" + name + "'");
        }
    }
};

} // namespace vanta
