#include "sdk/tasks/ZeloTaskPtr.h"

namespace korvane::tessel::zelotasks::detail {

namespace {
thread_local bool t_destroying = false;
thread_local RefCounted* t_toDestroy = nullptr;
} // namespace

void RefCounted::DestroyDeferred(RefCounted* object) {
    if (t_destroying) {
        object->_nextToDestroy = t_toDestroy;
        t_toDestroy = object;
        return;
    }
    t_destroying = true;
    object->DestroySelf();
    while (t_toDestroy) {
        RefCounted* next = t_toDestroy;
        t_toDestroy = next->_nextToDestroy;
        next->DestroySelf();
    }
    t_destroying = false;
}

} // namespace korvane::tessel::zelotasks::detail
