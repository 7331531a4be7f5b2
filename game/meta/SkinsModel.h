#pragma once
#include "game/models/BaseModel.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class CoinsModel;
class RemoteConfigsService;
struct SkinConfig;

// The car skins the player owns and the one the car wears. Skins are only ever added.
class SkinsModel final : public MappedModel<SkinsModel> {
public:
    SkinsModel(std::shared_ptr<CoinsModel> coinsModel,
               std::shared_ptr<RemoteConfigsService> remoteConfigsService);

    // In the order they were opened.
    std::vector<std::string> OwnedSkinIds;
    std::string ActiveSkinId;
    // Random purchases made so far: the index into the price progression.
    std::int32_t RandomOpenCount = 0;

    vanta::Event<const std::string&> NewSkinOpenedEvent;
    vanta::Event<const std::string&> SkinChangedEvent;

    bool AllSkinsOpened() const;
    // Every skin that can be drawn at random (not excluded, a weight above 0) is owned.
    bool AllRandomSkinsOpened() const;

    std::string GetPrefsKey() const override { return "SkinsModel"; }
    void InitByDefaultValues() override;

    // Does not require the skin to be owned.
    void ChangeSkin(const std::string& skinId);
    // An owned skin only logs a warning.
    void OpenNewSkin(const std::string& skinId);
    // Pays the skin's own price. Throws NullReferenceError for an unknown id and
    // InvalidOperationError when the balance falls short, spending nothing.
    void BuyNewSkin(const std::string& skinId);
    // A skin not owned that can be drawn, chosen by weight; none when every such skin is owned.
    std::optional<std::string> GetNextRandomSkinId() const;
    // Pays the progression's current price for a random skin and returns its id. Past the
    // progression's end it throws IndexOutOfRangeError, without a skin to draw or enough coins
    // InvalidOperationError, spending nothing.
    std::string BuyNextRandomSkin();
    // The progression's price of the next random purchase; none past its end.
    std::optional<std::int32_t> NextRandomSkinPrice() const;
    // A random purchase can be made now: it has a price, a skin is left to draw and the coins cover it.
    bool CanBuyNextRandomSkin() const;

    static constexpr auto Fields = std::tuple{vanta::Field("OwnedSkinIds", &SkinsModel::OwnedSkinIds),
                                              vanta::Field("ActiveSkinId", &SkinsModel::ActiveSkinId),
                                              vanta::Field("RandomOpenCount", &SkinsModel::RandomOpenCount)};

private:
    static bool CanBeDrawn(const SkinConfig& skin);
    bool Owns(const std::string& skinId) const;
    // InvalidOperationError when the balance does not cover the price.
    void RefuseUnaffordable(std::int32_t price) const;
    void AddOwned(const std::string& skinId);

    std::shared_ptr<CoinsModel> _coinsModel;
    std::shared_ptr<RemoteConfigsService> _remoteConfigsService;
};
