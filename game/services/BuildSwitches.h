#pragma once

// The conditional-compilation switches of the game, declared for the build tooling. Only the
// resend switch is a build option; the others name what this build always contains.
class BuildSwitches {
public:
    BuildSwitches() = delete;

    static constexpr const char* DaxSystem = "Dax";
    static constexpr const char* CommonDefinesSystem = "CommonDefines";

    static constexpr const char* StatService = "Dax_STAT_SERVICE";
    static constexpr const char* StatServiceResendOfflineEvents = "Dax_STAT_SERVICE_RESEND_OFFLINE_EVENTS";
    static constexpr const char* VexilService = "Dax_VEXIL_SERVICE";
    static constexpr const char* SocialSdk = "Dax_SOCIAL_SDK";
    static constexpr const char* AttributionSdk = "Dax_ATTRIBUTION_SDK";
    static constexpr const char* DevelopmentBuild = "DEVELOPMENT_BUILD";

    // Lists them for the build tooling (DeclaredDefines); the start-up calls it, and again changes
    // nothing. An explicit call, because a static declaration in a library is kept only when
    // something else in its file is used.
    static void DeclareAll();

    // Whether statistics events that could not be sent are kept and sent again later: the CMake
    // option Dax_STAT_SERVICE_RESEND_OFFLINE_EVENTS, off unless the build turns it on.
    static bool ResendOfflineEvents();
};
