#pragma once
#include "sdk/serialization/FieldTable.h"
#include "services/SkinConfig.h"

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

    static constexpr auto Fields =
        std::tuple{korvane::tessel::serialization::Field("Skins", &SkinCollectionConfig::Skins),
                   korvane::tessel::serialization::Field(
                       "RandomSkinBuyCostProgression", &SkinCollectionConfig::RandomSkinBuyCostProgression)};
};
