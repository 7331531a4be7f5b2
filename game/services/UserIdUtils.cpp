/*
 * Takes the device identifier once and answers from the store afterwards, even if the device later
 * reports another.
 */
#include "game/services/UserIdUtils.h"

#include "platform/engine/Application.h"
#include "platform/store/Prefs.h"

std::string UserIdUtils::UserId() {
    if (!vanta::Prefs::HasKey(IdKey)) {
        vanta::Prefs::SetString(IdKey, vanta::Application::DeviceUniqueIdentifier());
        vanta::Prefs::Save();
    }
    return vanta::Prefs::GetString(IdKey);
}
