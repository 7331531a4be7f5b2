#include "game/models/LevelModel.h"

void LevelModel::Next() {
    LevelIndex += 1;
    Save();
}

void LevelModel::SetLevelNum(std::int32_t num) {
    LevelIndex = num - 1;
    Save();
}

void LevelModel::Reset() {
    InitByDefaultValues();
    Save();
}
