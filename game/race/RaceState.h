/*
 * The race's outcome: Running until it ends in Win or Fail.
 */
#pragma once
#include <cstdint>

enum class RaceState : std::int32_t { Running = 0, Win = 1, Fail = 2 };
