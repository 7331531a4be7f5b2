#pragma once
#include <cstdint>

// The index of a part in the car's part list.
enum class PartType : std::int32_t {
    Bonnet = 0,
    Bonnet2 = 1,
    Bamper = 2,
    Bamper2 = 3,
    Body = 4,
    Headlights = 5,
    Headlights2 = 6,
    Spoiler = 7,
    Wheel_LF = 8,
    Wheel_LB = 9,
    Wheel_RF = 10,
    Wheel_RB = 11,
    Painting1 = 12,
    Painting2 = 13,
    Painting3 = 14,
    Painting4 = 15,
};
