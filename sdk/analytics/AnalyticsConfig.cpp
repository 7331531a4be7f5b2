#include "sdk/analytics/AnalyticsConfig.h"

#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "sdk/analytics/AnalyticsConstants.h"

namespace korvane::tessel::analyticssystem {

AnalyticsConfig::AnalyticsConfig(std::string endpointUrl, std::string project,
                                 std::optional<std::string> environment,
                                 std::optional<std::string> buildVersion, bool zeroCodeIsSuccess,
                                 std::int32_t maxBatchMessageLength)
    : _endpointUrl(std::move(endpointUrl)), _project(std::move(project)),
      _zeroCodeIsSuccess(zeroCodeIsSuccess), _maxBatchMessageLength(maxBatchMessageLength) {
    if (_project.empty()) {
        throw vanta::ArgumentError("project can not be null or empty!");
    }
    if (_endpointUrl.empty()) {
        throw vanta::ArgumentError("endpointUrl can not be null or empty!", "endpointUrl");
    }
    if (_maxBatchMessageLength <= 0) {
        throw vanta::ArgumentError("maxBatchMessageLength must be greater than 0");
    }
    _environment = environment
                       ? std::move(*environment)
                       : AnalyticsConstants::GetEnvironmentByRuntimePlatform(vanta::Application::Platform());
    if (buildVersion) {
        _buildVersion = std::move(*buildVersion);
    } else {
        _buildVersion = vanta::Application::Version();
    }
}

} // namespace korvane::tessel::analyticssystem
