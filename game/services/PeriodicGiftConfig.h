#pragma once
#include "platform/core/Field.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// The chain of gift boxes, in the order they are handed out.
struct PeriodicGiftConfig {
    struct PeriodicGiftBoxConfig {
        std::string Id;
        // Counted from the previous collection (or the chain's start).
        float TimePeriodSeconds = 0;
        // Empty when the box holds no skin.
        std::string SkinId;
        // Granted only when positive.
        std::int32_t CoinsCount = 0;

        static constexpr auto Fields =
            std::tuple{vanta::Field("Id", &PeriodicGiftBoxConfig::Id),
                       vanta::Field("TimePeriodSeconds", &PeriodicGiftBoxConfig::TimePeriodSeconds),
                       vanta::Field("SkinId", &PeriodicGiftBoxConfig::SkinId),
                       vanta::Field("CoinsCount", &PeriodicGiftBoxConfig::CoinsCount)};
    };

    std::vector<PeriodicGiftBoxConfig> GiftBoxs;

    // The first box with exactly this id, or nullptr.
    const PeriodicGiftBoxConfig* GetById(std::string_view id) const {
        for (const auto& box : GiftBoxs) {
            if (box.Id == id) {
                return &box;
            }
        }
        return nullptr;
    }

    static constexpr auto Fields = std::tuple{vanta::Field("GiftBoxs", &PeriodicGiftConfig::GiftBoxs)};
};
