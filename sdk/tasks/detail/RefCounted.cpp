/*
 * Destroys waiting objects in a loop, rereading the queue head each round.
 */
#include "sdk/tasks/ZeloTaskPtr.h"

namespace korvane::tessel::zelotasks::detail {

void RefCounted::DestroyWaiting() {
    DestructionQueue& queue = t_destruction;
    while (RefCounted* next = queue.waiting) {
        // Unlinked first, because DestroySelf may free the object that holds the link.
        queue.waiting = next->_nextToDestroy;
        next->DestroySelf();
    }
}

} // namespace korvane::tessel::zelotasks::detail
