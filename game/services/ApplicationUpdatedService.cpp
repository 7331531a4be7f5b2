#include "game/services/ApplicationUpdatedService.h"

#include "platform/engine/Application.h"
#include "platform/store/Prefs.h"

ApplicationUpdatedService::ApplicationUpdatedService() {
    const std::string& version = vanta::Application::Version();
    // Versions are compared as exact text: "1.0a" and "1.0A" are different builds.
    _isVersionUpdated = vanta::Prefs::GetString(_prefsKey, "") != version;
    if (_isVersionUpdated) {
        vanta::Prefs::SetString(_prefsKey, version);
        vanta::Prefs::Save();
    }
}
