/*
 * Tests the flags in a fixed order and returns at the first match, so the order of the ifs is the
 * ranking: Dirt with Color and dirtOn false gives Wash, not Paint.
 */
#include "game/race/ItemSound.h"

std::optional<GameSound> ItemSound(UpgradeType flags, bool dirtOn, int points) {
    if (HasFlag(flags, UpgradeType::Crash)) {
        return GameSound::Crash;
    }
    if (HasFlag(flags, UpgradeType::BreakWheels)) {
        return GameSound::WheelBreak;
    }
    if (HasFlag(flags, UpgradeType::RepairWheels)) {
        return GameSound::WheelRepair;
    }
    if (HasFlag(flags, UpgradeType::Dirt)) {
        return dirtOn ? GameSound::Dirt : GameSound::Wash;
    }
    if (HasFlag(flags, UpgradeType::Tune)) {
        return GameSound::Tuning;
    }
    if (HasFlag(flags, UpgradeType::Color)) {
        return GameSound::Paint;
    }
    // Reached only when none of the flags above is set.
    if (points > 0) {
        return GameSound::Points;
    }
    return std::nullopt;
}
