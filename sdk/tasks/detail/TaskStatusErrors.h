#pragma once
// The errors of using a task in the wrong state, thrown out of line so that the checks on the
// hot paths stay small.
#include "sdk/tasks/ZeloTaskStatus.h"
#include "sdk/tasks/detail/CallbackNode.h"

#include <exception>

namespace korvane::tessel::zelotasks::detail {

[[noreturn, gnu::cold]] void ThrowStatusMismatch(ZeloTaskStatus expected, ZeloTaskStatus actual);
// A result asked of a task that has none: its error when rejected, a state error when pending.
[[noreturn, gnu::cold]] void ThrowNoResult(const IZeloTask<void>& task);
[[noreturn, gnu::cold]] void ThrowNullTask();

} // namespace korvane::tessel::zelotasks::detail
