/*
 * Keeps the owned skins and the ways to gain one: granted free, bought at the skin's own price, or
 * drawn at random for the next price of a progression. Each way leads to AddOwned, which appends
 * the id, announces it and saves. Purchases go through their refusals before coins are taken from
 * CoinsModel. Skins and prices are looked up in the remote configuration on each call.
 */
#include "game/meta/SkinsModel.h"

#include "game/helpers/RandomHelper.h"
#include "game/models/CoinsModel.h"
#include "game/models/MappedModel.h"
#include "game/services/RemoteConfigsService.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"

#include <algorithm>

SkinsModel::SkinsModel(std::shared_ptr<CoinsModel> coinsModel,
                       std::shared_ptr<RemoteConfigsService> remoteConfigsService)
    : _coinsModel(std::move(coinsModel)), _remoteConfigsService(std::move(remoteConfigsService)) {}

bool SkinsModel::AllSkinsOpened() const {
    // Only the counts are compared, which relies on every owned id being a configured skin.
    return OwnedSkinIds.size() == _remoteConfigsService->SkinCollection.Skins.size();
}

bool SkinsModel::AllRandomSkinsOpened() const {
    // This is true exactly when GetNextRandomSkinId finds no candidate, also for an empty
    // collection.
    return std::ranges::all_of(_remoteConfigsService->SkinCollection.Skins,
                               [this](const SkinConfig& skin) { return !CanBeDrawn(skin) || Owns(skin.Id); });
}

void SkinsModel::InitByDefaultValues() {
    OwnedSkinIds = {"default"};
    ActiveSkinId = "default";
    RandomOpenCount = 0;
}

void SkinsModel::ChangeSkin(const std::string& skinId) {
    ActiveSkinId = skinId;
    SkinChangedEvent.Invoke(skinId);
    Save();
}

void SkinsModel::OpenNewSkin(const std::string& skinId) {
    if (Owns(skinId)) {
        vanta::ConsoleLog::LogWarning("Skin " + skinId + " already opened!!!");
        return;
    }
    AddOwned(skinId);
}

void SkinsModel::BuyNewSkin(const std::string& skinId) {
    // Tested before any payment, so asking for an owned skin costs nothing.
    if (Owns(skinId)) {
        vanta::ConsoleLog::LogWarning("Skin " + skinId + " already opened!!!");
        return;
    }
    const SkinConfig* skin = _remoteConfigsService->SkinCollection.GetByID(skinId);
    if (!skin) {
        throw vanta::NullReferenceError("No skin " + skinId + " in the skin configuration");
    }
    // SpentCoins would let the balance go negative, so the check comes first. With 100 coins a
    // price of 100 passes and leaves 0, while 101 throws.
    RefuseUnaffordable(skin->CoinsCost);
    _coinsModel->SpentCoins(skin->CoinsCost);
    AddOwned(skinId);
}

std::optional<std::string> SkinsModel::GetNextRandomSkinId() const {
    std::vector<std::pair<std::string, int>> candidates;
    for (const SkinConfig& skin : _remoteConfigsService->SkinCollection.Skins) {
        // Owned skins take their weight out of the draw with them.
        if (CanBeDrawn(skin) && !Owns(skin.Id)) {
            candidates.emplace_back(skin.Id, skin.Probability);
        }
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    return RandomHelper::GetElementByWeight(candidates);
}

std::optional<std::int32_t> SkinsModel::NextRandomSkinPrice() const {
    const std::vector<std::int32_t>& prices =
        _remoteConfigsService->SkinCollection.RandomSkinBuyCostProgression;
    // With prices 100 and 200, counts 0 and 1 give those prices and count 2 gives none; a negative
    // count has no price either.
    if (RandomOpenCount < 0 || static_cast<std::size_t>(RandomOpenCount) >= prices.size()) {
        return std::nullopt;
    }
    return prices[static_cast<std::size_t>(RandomOpenCount)];
}

bool SkinsModel::CanBuyNextRandomSkin() const {
    const std::optional<std::int32_t> price = NextRandomSkinPrice();
    // These are the same three conditions on which BuyNextRandomSkin refuses, so a change to one
    // belongs in both.
    return price && _coinsModel->CoinsCount >= *price && !AllRandomSkinsOpened();
}

std::string SkinsModel::BuyNextRandomSkin() {
    const std::optional<std::int32_t> price = NextRandomSkinPrice();
    if (!price) {
        throw vanta::IndexOutOfRangeError("No price for random purchase " + std::to_string(RandomOpenCount));
    }
    const std::optional<std::string> skinId = GetNextRandomSkinId();
    if (!skinId) {
        // Paying for nothing would lose the player's coins.
        throw vanta::InvalidOperationError("No skin left to draw at random");
    }
    RefuseUnaffordable(*price);
    _coinsModel->SpentCoins(*price);
    // Raised before the skin is announced, so listeners of NewSkinOpenedEvent already see the next
    // price.
    ++RandomOpenCount;
    OpenNewSkin(*skinId);
    // OpenNewSkin saves only when it adds the skin; this stores the raised count in either case.
    Save();
    return *skinId;
}

void SkinsModel::RefuseUnaffordable(std::int32_t price) const {
    // The shop only offers what the player can pay; a purchase that gets here anyway is refused
    // rather than taking the balance below zero.
    if (_coinsModel->CoinsCount < price) {
        throw vanta::InvalidOperationError("A price of " + std::to_string(price) + " coins with " +
                                           std::to_string(_coinsModel->CoinsCount) + " held");
    }
}

bool SkinsModel::CanBeDrawn(const SkinConfig& skin) {
    // A weight of 0 never wins a draw; left alone it would make the draw fail, with the shop
    // blocked in the middle of a purchase and the chests screen unable to open.
    return !skin.ExcludeFromRandomSkin && skin.Probability > 0;
}

bool SkinsModel::Owns(const std::string& skinId) const {
    return std::ranges::find(OwnedSkinIds, skinId) != OwnedSkinIds.end();
}

void SkinsModel::AddOwned(const std::string& skinId) {
    // Both callers have ruled out an owned id, which keeps the list free of duplicates. Listeners
    // find the skin already owned, but not yet saved.
    OwnedSkinIds.push_back(skinId);
    NewSkinOpenedEvent.Invoke(skinId);
    Save();
}

template class MappedModel<SkinsModel>;
