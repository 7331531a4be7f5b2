#pragma once
#include "game/models/BaseModel.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <tuple>

class CoinsModel;
class RemoteConfigsService;
class SkinsModel;

// The player's keys and the chests opened with them.
class ChestsModel final : public MappedModel<ChestsModel> {
public:
    static constexpr int MaxChestsCount = 9;

    // One chest's content: the skin when IsSkin, otherwise the coins.
    struct GeneratedChest {
        GeneratedChest(bool isSkin, std::string skinId, std::int32_t coinsReward)
            : IsSkin(isSkin), SkinId(std::move(skinId)), CoinsReward(coinsReward) {}
        bool IsSkin;
        std::string SkinId;
        std::int32_t CoinsReward;
    };

    ChestsModel(std::shared_ptr<RemoteConfigsService> remoteConfigsService,
                std::shared_ptr<SkinsModel> skinsModel, std::shared_ptr<CoinsModel> coinsModel);

    std::int32_t KeysCount = 0;
    // Over the whole game; places the first skin (see GenerateChests).
    std::int32_t OpenedChestsCount = 0;
    // (new key count, signed change)
    vanta::Event<std::int32_t, std::int32_t> KeysChangedEvent;

    std::string GetPrefsKey() const override { return "ChestsModel"; }
    void InitByDefaultValues() override;

    // Nine chests of coins, at most one of them a skin. Chests are meant to be opened in queue
    // order, which lets the configured first-skin chest land exactly.
    std::deque<GeneratedChest> GenerateChests() const;
    // Spends a key (not checked) and grants the chest's content.
    void OpenChest(const GeneratedChest& chest);
    void SpentKey();
    void AddKey(std::int32_t count);

    static constexpr auto Fields =
        std::tuple{vanta::Field("KeysCount", &ChestsModel::KeysCount),
                   vanta::Field("OpenedChestsCount", &ChestsModel::OpenedChestsCount)};

private:
    std::shared_ptr<RemoteConfigsService> _remoteConfigsService;
    std::shared_ptr<SkinsModel> _skinsModel;
    std::shared_ptr<CoinsModel> _coinsModel;
};
