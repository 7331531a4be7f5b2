/*
 * Rolls batches of chests and books the opening of each chest. GenerateChests reads the skins, the
 * configuration and the opened count but changes no model; OpenChest later takes one rolled chest,
 * pays the key and passes the reward to the skins or coins model. Key changes raise their event
 * first and are saved after it.
 */
#include "game/meta/ChestsModel.h"

#include "game/meta/SkinsModel.h"
#include "game/models/CoinsModel.h"
#include "game/models/MappedModel.h"
#include "game/services/RemoteConfigsService.h"
#include "platform/engine/Random.h"

namespace {
// No chest has this position, so no chest holds the skin.
constexpr int NoSkinPosition = 10;
} // namespace

ChestsModel::ChestsModel(std::shared_ptr<RemoteConfigsService> remoteConfigsService,
                         std::shared_ptr<SkinsModel> skinsModel, std::shared_ptr<CoinsModel> coinsModel)
    : _remoteConfigsService(std::move(remoteConfigsService)), _skinsModel(std::move(skinsModel)),
      _coinsModel(std::move(coinsModel)) {}

void ChestsModel::InitByDefaultValues() {
    KeysCount = 0;
    OpenedChestsCount = 0;
}

std::deque<ChestsModel::GeneratedChest> ChestsModel::GenerateChests() const {
    const ::ChestsConfig& config = _remoteConfigsService->ChestsConfig;
    std::string skinId;
    int skinPosition = NoSkinPosition;
    if (!_skinsModel->AllRandomSkinsOpened()) {
        skinId = _skinsModel->GetNextRandomSkinId().value_or("");
        skinPosition = vanta::Random::Range(0, MaxChestsCount);
        const std::int64_t toFirstSkin =
            static_cast<std::int64_t>(config.GiveSkinInOpenedChestNumber) - OpenedChestsCount;
        // With the skin due in chest 12 and 9 opened, toFirstSkin is 3 and the skin goes to index
        // 2, the third in the queue. Outside 1 to 9 the random position stays.
        if (toFirstSkin > 0 && toFirstSkin <= MaxChestsCount) {
            skinPosition = static_cast<int>(toFirstSkin - 1);
        }
    }
    std::deque<GeneratedChest> chests;
    for (int i = 0; i < MaxChestsCount; ++i) {
        // Coin chests carry the skin id too; IsSkin alone decides which reward is granted.
        chests.emplace_back(i == skinPosition, skinId,
                            vanta::Random::Range(config.MinCoins, config.MaxCoins));
    }
    return chests;
}

void ChestsModel::OpenChest(const GeneratedChest& chest) {
    SpentKey();
    ++OpenedChestsCount;
    if (chest.IsSkin) {
        _skinsModel->OpenNewSkin(chest.SkinId);
    } else {
        _coinsModel->AddCoins(chest.CoinsReward);
    }
    // SpentKey saved before the count went up, so the new OpenedChestsCount is stored here.
    Save();
}

void ChestsModel::SpentKey() {
    --KeysCount;
    KeysChangedEvent.Invoke(KeysCount, -1);
    Save();
}

void ChestsModel::AddKey(std::int32_t count) {
    KeysCount += count;
    KeysChangedEvent.Invoke(KeysCount, count);
    Save();
}

template class MappedModel<ChestsModel>;
