/*
 * Keeps a stored integer that records whether the agreement was opened, and builds the page's
 * address from the configured publisher site.
 */
#include "ui/base/EulaHelper.h"

#include "platform/core/ConsoleLog.h"
#include "platform/engine/Application.h"
#include "platform/net/Endpoints.h"
#include "platform/store/Prefs.h"

bool EulaHelper::IsEulaOpened() {
    // A missing key reads as 0, so a fresh install counts as not opened.
    return vanta::Prefs::GetInt(IsEulaOpenedKey, 0) == 1;
}

std::string EulaHelper::EulaUrl() {
    if (!vanta::Endpoints::IsConfigured(vanta::EndpointKeys::PublisherSite)) {
        return {};
    }
    return vanta::Endpoints::Origin(vanta::EndpointKeys::PublisherSite) + "/en/eula/";
}

void EulaHelper::OpenEula() {
    // Stored before the address is looked up, so the flag is set even when the site is not
    // configured and only an error is logged.
    vanta::Prefs::SetInt(IsEulaOpenedKey, 1);
    vanta::Prefs::Save();
    const std::string url = EulaUrl();
    if (url.empty()) {
        vanta::ConsoleLog::LogError(
            vanta::Endpoints::NotConfiguredMessage(vanta::EndpointKeys::PublisherSite));
        return;
    }
    vanta::Application::OpenURL(url);
}
