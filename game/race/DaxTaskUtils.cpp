#include "game/race/DaxTaskUtils.h"

#include "sdk/tasks/ZeloTasksUtilities.h"

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTasksUtilities;

IZeloTaskPtr<> DaxTaskUtils::WaitCompleteAsync(vanta::TweenPtr tween, vanta::CancellationToken token) {
    token.Register([tween] { tween->Kill(false); });
    co_await ZeloTasksUtilities::WaitWhile([tween] { return tween->IsActive() && !tween->IsComplete(); },
                                           token);
}
