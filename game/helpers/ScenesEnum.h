#pragma once
#include <cstdint>
#include <string>

enum class ScenesEnum : std::int32_t { LobbyScene = 0, GameLevel = 1 };

// The value's name; for LobbyScene it is the lobby scene's name.
inline std::string ScenesEnumName(ScenesEnum value) {
    return value == ScenesEnum::LobbyScene ? "LobbyScene" : "GameLevel";
}

// The level scene for a player position: levels repeat in a cycle of levelsCount scenes.
inline std::string LevelSceneName(std::int32_t levelIndex, std::int32_t levelsCount) {
    // A negative stored index would otherwise name a scene that does not exist.
    const std::int32_t cycled = ((levelIndex % levelsCount) + levelsCount) % levelsCount;
    return ScenesEnumName(ScenesEnum::GameLevel) + "_" + std::to_string(cycled + 1);
}
