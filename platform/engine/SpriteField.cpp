/*
 * Resolves a JSON value to a sprite: null clears the target, a string is looked up through
 * Resources, and a name without a sprite throws FormatError.
 */
#include "platform/engine/SpriteField.h"

#include "platform/core/Errors.h"
#include "platform/engine/FieldReader.h"

namespace vanta {

void FieldReader<std::shared_ptr<const Sprite>>::Read(const nlohmann::json& value,
                                                      std::shared_ptr<const Sprite>& target, FieldContext&) {
    if (value.is_null()) {
        target = nullptr;
        return;
    }
    detail::Expect(value.is_string(), "a sprite name");
    auto name = value.get<std::string>();
    target = Resources::LoadSprite(name);
    // The target is already overwritten with null when this throws.
    if (!target) {
        throw FormatError("there is no sprite named '" + name + "'");
    }
}

} // namespace vanta
