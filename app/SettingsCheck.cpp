#include "SettingsCheck.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/net/Endpoints.h"

void CheckSettings(vanta::Settings& settings, const std::string& settingsFile) {
    for (const char* key : vanta::EndpointKeys::All) {
        const auto value = settings.Get(key);
        if (!value || value->empty()) {
            continue;
        }
        const auto validation = vanta::Endpoints::ValidateOrigin(*value);
        if (validation.Origin) {
            continue;
        }
        const std::string shown = vanta::QuoteForLog(vanta::Endpoints::WithoutUserInfo(*value));
        if (auto variable = settings.EnvironmentVariableOf(key)) {
            vanta::ConsoleLog::LogWarning("Setting '" + std::string(key) + "' from " + *variable +
                                          " is not a valid origin ('" + shown + "'): " + validation.Problem +
                                          "; the endpoint stays offline");
            settings.Drop(key);
            continue;
        }
        throw vanta::FormatError("Setting '" + std::string(key) + "' in " + settingsFile +
                                 " is not a valid origin ('" + shown + "'): " + validation.Problem);
    }
}
