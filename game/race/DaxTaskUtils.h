#pragma once
#include "platform/core/Cancellation.h"
#include "platform/tween/Tween.h"
#include "sdk/tasks/IZeloTask.h"

class DaxTaskUtils {
public:
    // Completes once the tween has completed or been killed; a cancelled token kills the tween
    // where it stands (without completing it) and ends the wait with the cancellation.
    static korvane::tessel::zelotasks::IZeloTaskPtr<> WaitCompleteAsync(vanta::TweenPtr tween,
                                                                        vanta::CancellationToken token);
};
