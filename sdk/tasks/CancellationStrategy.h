#pragma once
#include <cstdint>

namespace korvane::tessel::zelotasks {

// How WaitAll reports failures that are all cancellations.
enum class CancellationStrategy : std::uint8_t {
    Aggregate = 0,  // always an aggregate error
    PartCancel = 1, // a plain task-cancelled error, even when some tasks succeeded
    FullCancel = 2, // a plain task-cancelled error only when no task succeeded
};

} // namespace korvane::tessel::zelotasks
