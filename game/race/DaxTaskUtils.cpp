#include "game/race/DaxTaskUtils.h"

#include "sdk/tasks/ZeloTasksUtilities.h"

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTasksUtilities;

IZeloTaskPtr<> DaxTaskUtils::WaitCompleteAsync(vanta::TweenPtr tween, vanta::CancellationToken token) {
    token.Register([tween] { tween->Kill(false); });
    // A local: g++ 12 destroys the captures of a lambda written inside a co_await operand twice.
    auto playing = [tween] { return tween->IsActive() && !tween->IsComplete(); };
    co_await ZeloTasksUtilities::WaitWhile(playing, token);
}
