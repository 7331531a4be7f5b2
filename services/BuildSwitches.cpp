#include "services/BuildSwitches.h"

#include "sdk/utils/DeclareDefineAttribute.h"

namespace {

using korvane::tessel::defineutils::DeclareDefineAttribute;
using korvane::tessel::defineutils::DefineDeclaration;

// Declared here because the statistics sender reads ResendOfflineEvents, which keeps this file in
// every program that sends statistics.
const DefineDeclaration declaredSwitches[] = {
    DefineDeclaration{DeclareDefineAttribute(BuildSwitches::DaxSystem, BuildSwitches::StatService,
                                             "statistics events sent to the statistics service")},
    DefineDeclaration{
        DeclareDefineAttribute(BuildSwitches::DaxSystem, BuildSwitches::StatServiceResendOfflineEvents,
                               "statistics events that failed to send are stored and sent again")},
    DefineDeclaration{
        DeclareDefineAttribute(BuildSwitches::DaxSystem, BuildSwitches::VexilService,
                               "engine errors and warnings forwarded to the remote log service")},
    DefineDeclaration{DeclareDefineAttribute(BuildSwitches::DaxSystem, BuildSwitches::SocialSdk,
                                             "the social SDK integration")},
    DefineDeclaration{DeclareDefineAttribute(BuildSwitches::DaxSystem, BuildSwitches::AttributionSdk,
                                             "the attribution SDK integration")},
    DefineDeclaration{DeclareDefineAttribute(BuildSwitches::CommonDefinesSystem,
                                             BuildSwitches::DevelopmentBuild, "development-build behaviour")},
};

} // namespace

// Fixed when this source file is compiled, so the macro has to be defined for it; the string
// constant holding the same name has no influence.
bool BuildSwitches::ResendOfflineEvents() {
#ifdef Dax_STAT_SERVICE_RESEND_OFFLINE_EVENTS
    return true;
#else
    return false;
#endif
}
