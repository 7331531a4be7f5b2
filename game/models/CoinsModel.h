#pragma once
#include "game/models/BaseModel.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <tuple>

// The coin balance. The model does not keep it from going below zero; at the ends of the
// 32-bit range it stops.
class CoinsModel final : public MappedModel<CoinsModel> {
public:
    std::int32_t CoinsCount = 0;
    // (new balance, signed change); raised before the change is saved.
    vanta::Event<std::int32_t, std::int32_t> CoinsChangedEvent;

    std::string GetPrefsKey() const override { return "CoinsModel"; }
    void InitByDefaultValues() override { CoinsCount = 0; }

    void AddCoins(std::int32_t coins);
    void SpentCoins(std::int32_t coins);

    static constexpr auto Fields = std::tuple{vanta::Field("CoinsCount", &CoinsModel::CoinsCount)};

private:
    void ChangeBy(std::int64_t change);
};
