/*
 * Reads an UpgradeType from JSON, joining the entries of a list into one set of flags.
 */
#include "game/race/UpgradeType.h"

#include "platform/engine/FieldReader.h"

void vanta::FieldReader<UpgradeType>::Read(const nlohmann::json& value, UpgradeType& target,
                                           FieldContext& context) {
    auto readOne = [&context](const nlohmann::json& item) {
        if (item.is_number_integer()) {
            // Integers are not checked against the named flags, so a combined value such as 5,
            // Color with Dirt, is accepted.
            return static_cast<std::int32_t>(item.get<std::int64_t>());
        }
        detail::Expect(item.is_string(), "an upgrade flag name or integer");
        return static_cast<std::int32_t>(
            detail::EnumValue(context.Registry(), typeid(UpgradeType), item.get<std::string>()));
    };
    if (!value.is_array()) {
        target = static_cast<UpgradeType>(readOne(value));
        return;
    }
    std::int32_t flags = 0;
    for (const auto& item : value) {
        // ["Tune", "Crash"] gives 2 | 16 = 18. Repeats change nothing, and an empty list gives 0.
        flags |= readOne(item);
    }
    target = static_cast<UpgradeType>(flags);
}
