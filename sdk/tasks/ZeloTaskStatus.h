#pragma once
#include <cstdint>

namespace korvane::tessel::zelotasks {

enum class ZeloTaskStatus : std::int32_t { Pending = 0, Rejected = 1, Resolved = 2 };

// The member name, as messages print it.
const char* ToString(ZeloTaskStatus status);

} // namespace korvane::tessel::zelotasks
