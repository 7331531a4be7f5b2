#pragma once
// Scene files name sprites by their resource name ("icons/skin_3"); the sprite is loaded while
// the file is read, so a missing one is reported with the file, the object and the field.
// Every library that reads sprite fields uses this one reader.
#include "platform/engine/FieldReaderFwd.h"
#include "platform/engine/Resources.h"

#include <memory>

namespace vanta {

template <> struct FieldReader<std::shared_ptr<const Sprite>> {
    static void Read(const nlohmann::json& value, std::shared_ptr<const Sprite>& target,
                     FieldContext& context);
};

} // namespace vanta
