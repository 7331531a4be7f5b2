#include "game/models/CoinsModel.h"

void CoinsModel::AddCoins(std::int32_t coins) {
    CoinsCount += coins;
    CoinsChangedEvent.Invoke(CoinsCount, coins);
    Save();
}

void CoinsModel::SpentCoins(std::int32_t coins) {
    CoinsCount -= coins;
    CoinsChangedEvent.Invoke(CoinsCount, -coins);
    Save();
}
