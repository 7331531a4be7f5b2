#pragma once
#include "sdk/serialization/FieldTable.h"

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

    static constexpr auto Fields =
        std::tuple{korvane::tessel::serialization::Field("MinCoins", &ChestsConfig::MinCoins),
                   korvane::tessel::serialization::Field("MaxCoins", &ChestsConfig::MaxCoins),
                   korvane::tessel::serialization::Field("GiveSkinInOpenedChestNumber",
                                                         &ChestsConfig::GiveSkinInOpenedChestNumber),
                   korvane::tessel::serialization::Field("CountAdditionalKeysPerAdShow",
                                                         &ChestsConfig::CountAdditionalKeysPerAdShow),
                   korvane::tessel::serialization::Field("CountShowAdPerOneChestsWindow",
                                                         &ChestsConfig::CountShowAdPerOneChestsWindow)};
};
