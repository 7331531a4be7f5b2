/*
 * Reads a color from JSON text or an array, and forwards enum name lookups to the registry. The
 * target is assigned only after each part has parsed, so a rejected value leaves it unchanged.
 */
#include "FieldReader.h"

#include "ComponentRegistry.h"

namespace vanta {

std::int64_t detail::EnumValue(const ComponentRegistry& registry, std::type_index type,
                               const std::string& name) {
    return registry.EnumValue(type, name);
}

void FieldReader<Color>::Read(const nlohmann::json& value, Color& target, FieldContext&) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // Checked before any indexing: an empty string fails here, and each channel below has its
        // two characters.
        detail::Expect(text.size() == 7 || text.size() == 9, "\"#RRGGBB\" or \"#RRGGBBAA\"");
        detail::Expect(text[0] == '#', "\"#RRGGBB\" or \"#RRGGBBAA\"");
        auto channel = [&](std::size_t at) {
            std::size_t used = 0;
            int byte = 0;
            try {
                byte = std::stoi(text.substr(at, 2), &used, 16);
            } catch (const std::exception&) {
                // Turns a parsing exception into the same format error as a half-parsed pair such
                // as "1G", where used is 1.
                used = 0;
            }
            detail::Expect(used == 2, "hexadecimal digits in \"#RRGGBB\"");
            return static_cast<float>(byte) / 255.0f;
        };
        // "#FF8000" gives 1, 128/255 (about 0.502), 0 and an alpha of 1.
        target = Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
        return;
    }
    detail::Expect(value.is_array() && (value.size() == 3 || value.size() == 4), "[r, g, b] or [r, g, b, a]");
    target = Color(detail::ReadFloat(value[0]), detail::ReadFloat(value[1]), detail::ReadFloat(value[2]),
                   value.size() == 4 ? detail::ReadFloat(value[3]) : 1.0f);
}

} // namespace vanta
