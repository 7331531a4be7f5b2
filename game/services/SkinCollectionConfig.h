#pragma once
#include "game/services/SkinConfig.h"
#include "platform/core/Field.h"

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

// The skins on offer and what the k-th random purchase (from 0) costs.
struct SkinCollectionConfig {
    std::vector<SkinConfig> Skins;
    std::vector<std::int32_t> RandomSkinBuyCostProgression;

    // The first skin with exactly this id, or nullptr.
    const SkinConfig* GetByID(std::string_view id) const {
        for (const auto& skin : Skins) {
            if (skin.Id == id) {
                return &skin;
            }
        }
        return nullptr;
    }

    static constexpr auto Fields = std::tuple{
        vanta::Field("Skins", &SkinCollectionConfig::Skins),
        vanta::Field("RandomSkinBuyCostProgression", &SkinCollectionConfig::RandomSkinBuyCostProgression)};
};
