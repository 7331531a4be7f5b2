/*
 * Initialises the platform's social SDK on construction, unless that has already happened.
 */
#include "game/services/FBService.h"

#include "platform/core/ConsoleLog.h"
#include "platform/social/SocialSdk.h"

FBService::FBService() {
    if (!vanta::SocialSdk::IsInitialized()) {
        vanta::ConsoleLog::Log("Init FB");
        vanta::SocialSdk::Init();
    }
}
