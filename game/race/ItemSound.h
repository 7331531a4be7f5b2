#pragma once
// Which effect an item makes when the car takes it: the strongest of what it does, so an item
// that both paints and crashes sounds like the crash.
#include "game/race/UpgradeType.h"
#include "game/services/SoundService.h"

#include <optional>

// dirtOn: whether a dirt item makes the car dirty (else it washes it); nothing for an item that
// changes nothing and carries no points.
std::optional<GameSound> ItemSound(UpgradeType flags, bool dirtOn, int points);
