#pragma once
#include "game/models/BaseModel.h"

#include <cstdint>
#include <tuple>

// Which level the player is on: LevelIndex counts completed levels without end; the level scene
// is chosen from it modulo LevelsCount.
class LevelModel final : public MappedModel<LevelModel> {
public:
    std::int32_t LevelIndex = 0;

    std::int32_t LevelsCount() const { return _levelsCount; }

    std::string GetPrefsKey() const override { return "LevelModel"; }
    void InitByDefaultValues() override { LevelIndex = 0; }

    void Next();
    // num counts levels from 1.
    void SetLevelNum(std::int32_t num);
    void Reset();

    static constexpr auto Fields =
        std::tuple{vanta::Field("LevelIndex", &LevelModel::LevelIndex),
                   vanta::ReadOnlyProperty("LevelsCount", &LevelModel::LevelsCount)};

private:
    std::int32_t _levelsCount = 3;
};
