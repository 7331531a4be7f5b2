/*
 * Splits one boolean callback into two argument-free events, one per state.
 */
#include "game/context/SceneletEvents.h"

void SceneletEvents::OnApplicationPause(bool paused) {
    if (paused) {
        _onApplicationPauseEvent.Invoke();
    } else {
        _onApplicationResumeEvent.Invoke();
    }
}
