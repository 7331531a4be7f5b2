#include "game/models/LevelModel.h"

#include "game/models/MappedModel.h"
#include "platform/core/Errors.h"

#include <limits>

void LevelModel::Next() {
    // At the top of the range the count steps back one whole cycle, so the order of the levels
    // goes on unbroken instead of overflowing into negative indices.
    if (LevelIndex > std::numeric_limits<std::int32_t>::max() - 1) {
        LevelIndex -= _levelsCount;
    }
    LevelIndex += 1;
    Save();
}

void LevelModel::SetLevelNum(std::int32_t num) {
    if (num < 1) {
        throw vanta::ArgumentOutOfRangeError("num", "Levels are counted from 1, not " + std::to_string(num));
    }
    LevelIndex = num - 1;
    Save();
}

void LevelModel::Reset() {
    InitByDefaultValues();
    Save();
}

template class MappedModel<LevelModel>;
