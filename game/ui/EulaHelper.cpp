/*
 * Keeps the opened flag in the preferences and builds the page address from the configured site.
 */
#include "game/ui/EulaHelper.h"

#include "platform/core/ConsoleLog.h"
#include "platform/engine/Application.h"
#include "platform/net/Endpoints.h"
#include "platform/store/Prefs.h"

bool EulaHelper::IsEulaOpened() {
    return vanta::Prefs::GetInt(IsEulaOpenedKey, 0) == 1;
}

std::string EulaHelper::EulaUrl() {
    if (!vanta::Endpoints::IsConfigured(PublisherSiteKey)) {
        return {};
    }
    return vanta::Endpoints::Origin(PublisherSiteKey) + "/en/eula/";
}

void EulaHelper::OpenEula() {
    // The flag is saved before the address is checked, so it stays set even when no site is
    // configured and only an error is logged.
    vanta::Prefs::SetInt(IsEulaOpenedKey, 1);
    vanta::Prefs::Save();
    const std::string url = EulaUrl();
    if (url.empty()) {
        vanta::ConsoleLog::LogError(vanta::Endpoints::NotConfiguredMessage(PublisherSiteKey));
        return;
    }
    vanta::Application::OpenURL(url);
}
