#pragma once
#include "sdk/serialization/FieldTable.h"

#include <cstdint>
#include <string>
#include <tuple>

// One car skin of the configuration.
struct SkinConfig {
    // As stored in the skins model's owned list.
    std::string Id;
    // Never drawn at random, neither bought at random nor found in a chest.
    bool ExcludeFromRandomSkin = false;
    // Name of the skin's icon picture among the resources.
    std::string IconName;
    // Weight in the random draw.
    std::int32_t Probability = 0;
    // Price of buying this very skin.
    std::int32_t CoinsCost = 0;

    static constexpr auto Fields = std::tuple{
        korvane::tessel::serialization::Field("Id", &SkinConfig::Id),
        korvane::tessel::serialization::Field("ExcludeFromRandomSkin", &SkinConfig::ExcludeFromRandomSkin),
        korvane::tessel::serialization::Field("IconName", &SkinConfig::IconName),
        korvane::tessel::serialization::Field("Probability", &SkinConfig::Probability),
        korvane::tessel::serialization::Field("CoinsCost", &SkinConfig::CoinsCost)};
};
