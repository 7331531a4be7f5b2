#pragma once
#include "platform/core/Field.h"

#include <cstdint>
#include <tuple>

// Chest rewards and the keys-for-advertisement limits of the chests screen.
struct ChestsConfig {
    // A coin chest holds from MinCoins up to, but not including, MaxCoins (unless they are equal).
    std::int32_t MinCoins = 0;
    std::int32_t MaxCoins = 0;
    // Counted over every chest ever opened: the one that holds the first skin.
    std::int32_t GiveSkinInOpenedChestNumber = 0;
    std::int32_t CountAdditionalKeysPerAdShow = 0;
    std::int32_t CountShowAdPerOneChestsWindow = 0;

    static constexpr auto Fields = std::tuple{
        vanta::Field("MinCoins", &ChestsConfig::MinCoins), vanta::Field("MaxCoins", &ChestsConfig::MaxCoins),
        vanta::Field("GiveSkinInOpenedChestNumber", &ChestsConfig::GiveSkinInOpenedChestNumber),
        vanta::Field("CountAdditionalKeysPerAdShow", &ChestsConfig::CountAdditionalKeysPerAdShow),
        vanta::Field("CountShowAdPerOneChestsWindow", &ChestsConfig::CountShowAdPerOneChestsWindow)};
};
