// The one reader of the resend option, alone in its file: the build links this object compiled
// with the option on ahead of the library, whose own copy is then never taken, to make the
// resend binary and tests out of the objects built with it off.
#include "game/services/BuildSwitches.h"

bool BuildSwitches::ResendOfflineEvents() {
#ifdef Dax_STAT_SERVICE_RESEND_OFFLINE_EVENTS
    return true;
#else
    return false;
#endif
}
