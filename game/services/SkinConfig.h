#pragma once
#include "platform/core/Field.h"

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

    static constexpr auto Fields =
        std::tuple{vanta::Field("Id", &SkinConfig::Id),
                   vanta::Field("ExcludeFromRandomSkin", &SkinConfig::ExcludeFromRandomSkin),
                   vanta::Field("IconName", &SkinConfig::IconName),
                   vanta::Field("Probability", &SkinConfig::Probability),
                   vanta::Field("CoinsCost", &SkinConfig::CoinsCost)};
};
