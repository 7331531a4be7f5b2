/*
 * Checks the key names first, then the endpoint values, then the values of the simulated ads.
 * Refuse decides what a bad value leads to by where it came from: one from the environment is
 * dropped from the caller's Settings and the checks go on, one from the file throws and ends them.
 */
#include "SettingsCheck.h"

#include "game/services/RemoteConfigsService.h"
#include "game/ui/EulaHelper.h"
#include "platform/ads/SimulatedAdsProvider.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/net/Endpoints.h"
#include "sdk/analytics/AnalyticsConstants.h"
#include "sdk/vexil/VexilConsts.h"

#include <algorithm>

// The order decides only which bad endpoint is reported first. The size is also written in the
// header, so a new key changes both.
const std::array<std::string_view, 7> EndpointSettingKeys = {
    RemoteConfigsService::ConfigServerDevKey,
    RemoteConfigsService::ConfigServerProdKey,
    korvane::tessel::analyticssystem::AnalyticsConstants::StatsSendEndpointProdKey,
    korvane::tessel::analyticssystem::AnalyticsConstants::StatsSendEndpointDevKey,
    korvane::tessel::vexil::VexilConsts::ProductionEndpointKey,
    korvane::tessel::vexil::VexilConsts::DevelopmentEndpointKey,
    EulaHelper::PublisherSiteKey,
};

namespace {

// `what` completes "Setting 'key' ..."; `fallback` says what the game does without the value.
void Refuse(vanta::Settings& settings, const std::string& key, const std::string& settingsFile,
            const std::string& what, const std::string& fallback) {
    if (auto variable = settings.EnvironmentVariableOf(key)) {
        vanta::ConsoleLog::LogWarning("Setting '" + std::string(key) + "' from " + *variable + " " + what +
                                      "; " + fallback);
        // The callers loop over fixed key lists, not over settings.Keys(), so dropping a key here
        // does not disturb their iteration.
        settings.Drop(key);
        return;
    }
    throw vanta::FormatError("Setting '" + std::string(key) + "' in " + settingsFile + " " + what);
}

// Matches the exact text, case included. The ads keys are C strings, but with a std::string on the
// other side the characters are compared, not the pointers.
bool IsGameSetting(const std::string& key) {
    const auto& endpoints = EndpointSettingKeys;
    const auto& ads = vanta::ads::SimulatedAdsProvider::SettingKeys;
    return std::find(endpoints.begin(), endpoints.end(), key) != endpoints.end() ||
           std::find(ads.begin(), ads.end(), key) != ads.end();
}

} // namespace

void CheckSettings(vanta::Settings& settings, const std::string& settingsFile) {
    // A misspelt key would otherwise leave its endpoint offline without a word.
    for (const std::string& key : settings.Keys()) {
        if (!IsGameSetting(key)) {
            throw vanta::FormatError("Setting '" + vanta::QuoteForLog(key) + "' in " + settingsFile +
                                     " is not a setting of the game");
        }
    }
    for (const std::string_view name : EndpointSettingKeys) {
        const std::string key(name);
        const auto value = settings.Get(key);
        // An empty endpoint counts as not set and skips validation, whereas an empty ads value
        // below still goes to SettingProblem.
        if (!value || value->empty()) {
            continue;
        }
        const auto validation = vanta::Endpoints::ValidateOrigin(*value);
        if (!validation.Origin) {
            // User information is cut off before quoting, so a password in a malformed origin
            // stays out of the message.
            const std::string shown = vanta::QuoteForLog(vanta::Endpoints::WithoutUserInfo(*value));
            Refuse(settings, key, settingsFile,
                   "is not a valid origin ('" + shown + "'): " + validation.Problem,
                   "the endpoint stays offline");
        }
    }
    for (const char* key : vanta::ads::SimulatedAdsProvider::SettingKeys) {
        if (const auto value = settings.Get(key)) {
            // An empty problem means the value is good; otherwise the text completes the sentence
            // that Refuse begins.
            if (auto problem = vanta::ads::SimulatedAdsProvider::SettingProblem(key, *value);
                !problem.empty()) {
                Refuse(settings, key, settingsFile, problem, "its default applies");
            }
        }
    }
}
