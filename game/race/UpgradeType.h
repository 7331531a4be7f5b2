#pragma once
// What a collectable item does to the car; an item may carry several flags. In data files the
// value is an integer, one flag name, or a list of flag names.
#include "platform/engine/FieldReaderFwd.h"

#include <cstdint>

enum class UpgradeType : std::int32_t {
    Color = 1,
    Tune = 2,
    Dirt = 4,
    BreakWheels = 8,
    Crash = 16,
    RepairWheels = 32,
};

constexpr UpgradeType operator|(UpgradeType a, UpgradeType b) {
    return static_cast<UpgradeType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr bool HasFlag(UpgradeType value, UpgradeType flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
}

template <> struct vanta::FieldReader<UpgradeType> {
    static void Read(const nlohmann::json& value, UpgradeType& target, FieldContext& context);
};
