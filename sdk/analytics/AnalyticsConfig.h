#pragma once
// Where events go and what every event carries; fixed once built.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korvane::tessel::analyticssystem {

class AnalyticsConfig {
public:
    // ArgumentError for an empty project, then an empty endpointUrl, then a maxBatchMessageLength
    // of 0 or less. A missing environment is the running platform's, a missing build version
    // the application's.
    AnalyticsConfig(std::string endpointUrl, std::string project, std::optional<std::string> environment,
                    std::optional<std::string> buildVersion, bool zeroCodeIsSuccess,
                    std::int32_t maxBatchMessageLength);

    const std::string& EndpointUrl() const { return _endpointUrl; }
    const std::string& Project() const { return _project; }
    const std::string& Environment() const { return _environment; }
    const std::string& BuildVersion() const { return _buildVersion; }
    // Whether a response of status 0 counts as delivered.
    bool ZeroCodeIsSuccess() const { return _zeroCodeIsSuccess; }
    // Upper bound of one batch message in UTF-8 bytes.
    std::int32_t MaxBatchMessageLength() const { return _maxBatchMessageLength; }

private:
    std::string _endpointUrl;
    std::string _project;
    std::string _environment;
    std::string _buildVersion;
    bool _zeroCodeIsSuccess;
    std::int32_t _maxBatchMessageLength;
};

using AnalyticsConfigPtr = std::shared_ptr<const AnalyticsConfig>;

} // namespace korvane::tessel::analyticssystem
