#pragma once
#include "platform/core/Field.h"

#include <cstdint>
#include <tuple>

// Race tuning from the remote configuration ("Common"); every field is zero until a
// configuration has been applied.
struct GameConfigs {
    // A drag across half the screen width moves the car's target sideways position by this much.
    float ControlSensitivity = 0;
    // World units per second during the race.
    float PlayerSpeed = 0;
    // The finish plays its winning ending when fewer points than this were missed.
    std::int32_t PointsToFail = 0;
    // Longest time in seconds between the two taps that start the race.
    float StartTapDelay = 0;

    static constexpr auto Fields =
        std::tuple{vanta::Field("ControlSensitivity", &GameConfigs::ControlSensitivity),
                   vanta::Field("PlayerSpeed", &GameConfigs::PlayerSpeed),
                   vanta::Field("PointsToFail", &GameConfigs::PointsToFail),
                   vanta::Field("StartTapDelay", &GameConfigs::StartTapDelay)};
};
