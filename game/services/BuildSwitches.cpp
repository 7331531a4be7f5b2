/*
 * Registers the names of the game's compile-time switches with the build tooling, and answers in
 * code whether resending is on. DeclareAll passes on only names and descriptions, so declaring a
 * switch does not enable it. ResendOfflineEvents has its answer fixed by the preprocessor.
 */
#include "game/services/BuildSwitches.h"

#include "sdk/utils/DeclareDefineAttribute.h"

void BuildSwitches::DeclareAll() {
    using korvane::tessel::defineutils::DeclaredDefines;
    using korvane::tessel::defineutils::DeclareDefineAttribute;
    DeclaredDefines::Declare(
        DeclareDefineAttribute(DaxSystem, StatService, "statistics events sent to the statistics service"));
    DeclaredDefines::Declare(
        DeclareDefineAttribute(DaxSystem, StatServiceResendOfflineEvents,
                               "statistics events that failed to send are stored and sent again"));
    DeclaredDefines::Declare(DeclareDefineAttribute(
        DaxSystem, VexilService, "engine errors and warnings forwarded to the remote log service"));
    DeclaredDefines::Declare(DeclareDefineAttribute(DaxSystem, SocialSdk, "the social SDK integration"));
    DeclaredDefines::Declare(
        DeclareDefineAttribute(DaxSystem, AttributionSdk, "the attribution SDK integration"));
    DeclaredDefines::Declare(
        DeclareDefineAttribute(CommonDefinesSystem, DevelopmentBuild, "development-build behaviour"));
}

// The macro is tested here alone, so callers get this answer whatever defines they are compiled
// with.
bool BuildSwitches::ResendOfflineEvents() {
#ifdef Dax_STAT_SERVICE_RESEND_OFFLINE_EVENTS
    return true;
#else
    return false;
#endif
}
