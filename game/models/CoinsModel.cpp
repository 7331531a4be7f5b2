#include "game/models/CoinsModel.h"

#include "game/models/MappedModel.h"

#include <algorithm>
#include <limits>

namespace {

// The balance stops at the ends of its range rather than wrapping round to the other sign.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void CoinsModel::AddCoins(std::int32_t coins) {
    ChangeBy(coins);
}

void CoinsModel::SpentCoins(std::int32_t coins) {
    ChangeBy(-static_cast<std::int64_t>(coins));
}

void CoinsModel::ChangeBy(std::int64_t change) {
    const std::int32_t before = CoinsCount;
    CoinsCount = Saturated(before + change);
    // The change as it was made, not as it was asked for.
    CoinsChangedEvent.Invoke(CoinsCount, Saturated(static_cast<std::int64_t>(CoinsCount) - before));
    Save();
}

template class MappedModel<CoinsModel>;
